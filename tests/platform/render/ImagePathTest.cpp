#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/ImagePath.h"

namespace mamori {
namespace {

// Copies share one string: whichever goes first, the others keep the path
// (the test build's address checks catch a string freed too early).
TEST(ImagePathTest, CopiesKeepThePathWhicheverGoesFirst) {
  auto first = std::make_unique<ImagePath>(std::string("art/enemies/enemy_slime.svg"));
  std::vector<ImagePath> copies(5, *first);
  first.reset();
  copies.erase(copies.begin() + 1);
  ImagePath moved = std::move(copies.back());
  copies.pop_back();
  copies[0] = copies[0];
  copies[1] = ImagePath("art/enemies/ufo.svg");
  EXPECT_EQ(moved, "art/enemies/enemy_slime.svg");
  EXPECT_EQ(copies[0], "art/enemies/enemy_slime.svg");
  EXPECT_EQ(copies[1], "art/enemies/ufo.svg");
  EXPECT_EQ(copies[2].str(), "art/enemies/enemy_slime.svg");
  copies.clear();
  EXPECT_EQ(moved.str().size(), std::string("art/enemies/enemy_slime.svg").size());
}

// Paths compare by their text, not by which copy they came from; an empty
// path is no path at all.
TEST(ImagePathTest, ComparesByTextAndAnEmptyPathIsNone) {
  const ImagePath a("x.svg"), b(std::string("x.svg")), c("y.svg");
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a == c);
  EXPECT_EQ(std::string("x.svg"), a);
  EXPECT_TRUE(ImagePath("").empty());
  EXPECT_TRUE(ImagePath().empty());
  EXPECT_EQ(ImagePath(), ImagePath(""));
  EXPECT_EQ(ImagePath().str(), "");
  ImagePath d = a;
  d.clear();
  EXPECT_TRUE(d.empty());
  EXPECT_EQ(a, "x.svg");
}

}  // namespace
}  // namespace mamori
