// GoogleTest and GoogleMock as wasm: assertions, exceptions, a failure caught
// as a failure, a mock and a table of cases.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;
};

class MockClock : public Clock {
 public:
  MOCK_METHOD(double, now, (), (const, override));
};

TEST(WasmGTest, ComparesAndThrows) {
  EXPECT_EQ(std::string("まもり").size(), 9u);
  EXPECT_THROW(throw std::runtime_error("x"), std::runtime_error);
  EXPECT_NONFATAL_FAILURE(ADD_FAILURE() << "seen", "seen");
}

TEST(WasmGMock, ReturnsWhatItIsTold) {
  MockClock clock;
  EXPECT_CALL(clock, now()).Times(2).WillOnce(testing::Return(1.5)).WillOnce(testing::Return(2.0));
  const Clock& c = clock;
  EXPECT_DOUBLE_EQ(c.now() + c.now(), 3.5);
}

class Table : public testing::TestWithParam<int> {};
TEST_P(Table, IsEven) { EXPECT_EQ(GetParam() % 2, 0); }
INSTANTIATE_TEST_SUITE_P(Numbers, Table, testing::Values(2, 4, 8));

}  // namespace
