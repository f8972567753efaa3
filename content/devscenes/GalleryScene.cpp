/*
 * Builds one scene that shows samples of UI widgets, masks, sprites, lines, meshes, particles and
 * flip-books side by side. Cells and world objects are placed by fixed numbers for a 1920x1080
 * frame: the main camera draws the world into an area on the right, and a second camera colours
 * the screen around it. Building only creates and sets up objects; one helper component then opens
 * a dropdown and scrolls a list in its Start, through references handed over by the cell
 * functions. Another presses and releases the pointer to set off the tap effect.
 */
#include "content/devscenes/GalleryScene.h"

#include <string>
#include <vector>

#include "content/TapEffectTemplate.h"
#include "content/UiStyle.h"
#include "platform/core/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"
#include "presentation/mbImageAnimation.h"
#include "presentation/mbSpriteAnimation.h"
#include "presentation/mbTapEffect.h"

namespace mamori {
namespace {

constexpr Color kBack = Color::Hex(0x1E2A38);
constexpr Color kCell = Color::Hex(0x2C3E50);
constexpr Color kSwatch = Color::Hex(0x415A77);
constexpr Color kLight = Color::Hex(0xF2F2F2);
constexpr Color kDim = Color::Hex(0xA9B8C8);

// Runs parallel to kEnemyNames: BuildWorld walks both with one index up to 4, so an entry added or
// moved here must change there too.
const char* const kEnemies[] = {"art/enemies/enemy_slime.svg", "art/enemies/enemy_crow.svg",
                                "art/enemies/enemy_ghost.svg", "art/enemies/enemy_oni.svg"};
const char* const kEnemyNames[] = {"スライム", "カラス", "おばけ", "おに"};

// The world's part of the screen, in pixels of a 1920x1080 frame.
constexpr float kWorldX = 1160, kWorldY = 80, kWorldW = 740, kWorldH = 985;

// A box by its top-left corner in its parent, in canvas units with y down.
RectDef Box(float x, float y, float w, float h) { return {{0, 1}, {0, 1}, {0, 1}, {x, -y}, {w, h}}; }

// Uses a different enemy for each frame, so a flip is plain to see. Both flip-book samples start
// out showing kEnemies[0], the first frame here.
std::vector<Sprite> EnemyFrames() {
  std::vector<Sprite> frames;
  for (const char* image : kEnemies) frames.push_back(Sprite{image});
  return frames;
}

Text* Label(World& world, Transform* parent, const RectDef& def, std::string text, float size,
            Color color = kLight, TextAlign align = TextAlign::MiddleCenter) {
  Text* label = ui::CreateText(world, "Label", parent, def, std::move(text), size, color, align);
  // Text stays on its line even where the box is narrow; labels that need several lines carry
  // their own line breaks.
  label->wrap = false;
  return label;
}

// A titled panel; what it shows goes below the title.
Transform* Cell(World& world, Transform* parent, const std::string& title, float x, float y, float w, float h) {
  Image* cell = ui::CreateImage(world, "Cell_" + title, parent, Box(x, y, w, h), kCell);
  // The panel is only a backing, so it stays out of pointer hits meant for the widgets.
  cell->raycastTarget = false;
  // The title takes y 6 to 42 with 16 units free on either side, which is why the cells start
  // their contents at 48 or lower.
  Label(world, &cell->transform(), Box(16, 6, w - 32, 36), title, 26, kDim, TextAlign::MiddleLeft);
  return &cell->transform();
}

void TextCell(World& world, Transform* canvas) {
  Transform* cell = Cell(world, canvas, "テキスト(大きさ・揃え・折り返し)", 20, 80, 560, 320);
  struct Sample {
    const char* text;
    float size;
    TextAlign align;
    Color color;
    float y, h;
  };
  // The swatches leave gaps of 10: 50 + 66 = 116, then 126 + 80 = 206, then 216 + 88 = 304. The
  // wrapping sample beside them also runs from 50 to 304, so both columns end level.
  const Sample samples[] = {{"左上 24", 24, TextAlign::UpperLeft, kLight, 50, 66},
                            {"中央 36", 36, TextAlign::MiddleCenter, Color::Hex(0xFFE066), 126, 80},
                            {"右下 48", 48, TextAlign::LowerRight, Color::Hex(0xFF9F5A), 216, 88}};
  for (const Sample& s : samples) {
    Image* swatch = ui::CreateImage(world, "Swatch", cell, Box(16, s.y, 250, s.h), kSwatch);
    ui::CreateText(world, "Sample", &swatch->transform(), RectDef::Stretch(6), s.text, s.size, s.color, s.align);
  }
  Image* swatch = ui::CreateImage(world, "Swatch", cell, Box(282, 50, 262, 254), kSwatch);
  ui::CreateText(world, "Wrapped", &swatch->transform(), RectDef::Stretch(10),
                 "長い文章は枠の幅で折り返される。敵が町へやってくる!みんなで力を合わせて最後の一匹まで守りぬこう。",
                 26, kLight, TextAlign::UpperLeft);
}

void ImageCell(World& world, Transform* canvas) {
  Transform* cell = Cell(world, canvas, "画像(色味・塗りつぶし・コマ送り)", 600, 80, 540, 320);
  struct Picture {
    const char* caption;
    const char* image;
    Color tint;
  };
  const Picture pictures[] = {{"単色", "", Color::Hex(0xE05D5D)},
                              {"画像", style::kHeart, Color::White()},
                              {"色味", "art/ui/circle.svg", Color::Hex(0x6FB7FF)},
                              {"半透明", style::kPeople, Color::Hex(0x8BE08B, 0.5f)}};
  for (int i = 0; i < 4; ++i) {
    // Pictures of 80 with gaps of 16 make the step of 96. The last runs from 308 to 388, just
    // short of the animation at 396.
    const float x = 20.0f + static_cast<float>(i) * 96.0f;
    ui::CreateImage(world, "Picture", cell, Box(x, 52, 80, 80), pictures[i].tint, Sprite{pictures[i].image});
    // A caption is 96 wide and starts 8 to the left, so it is centred under its 80 wide picture.
    Label(world, cell, Box(x - 8, 136, 96, 28), pictures[i].caption, 20, kDim);
  }
  const float fills[] = {0.25f, 0.6f, 1.0f};
  const Color fillColors[] = {Color::Hex(0xFF6A6A), Color::Hex(0xFFD23F), Color::Hex(0x6BD66B)};
  for (int i = 0; i < 3; ++i) {
    const float y = 182.0f + static_cast<float>(i) * 44.0f;
    ui::CreateImage(world, "Track", cell, Box(20, y, 280, 28), Color::Hex(0x1B2633));
    // Lies exactly over the track created before it, so the part that is not filled shows the dark
    // track.
    ui::CreateImage(world, "Gauge", cell, Box(20, y, 280, 28), fillColors[i])->fillAmount = fills[i];
    // The cast drops any fraction, so a fill reads as a whole number: 0.25 gives "25%" and 0.6
    // gives "60%".
    Label(world, cell, Box(306, y - 2, 70, 32), std::to_string(static_cast<int>(fills[i] * 100)) + "%", 22, kDim,
          TextAlign::MiddleLeft);
  }

  // The first frame is authored on the image; the animation flips on from it.
  Image* frame = ui::CreateImage(world, "ImageAnimation", cell, Box(396, 62, 124, 124), Color::White(),
                                 Sprite{kEnemies[0]});
  auto* animation = frame->gameObject().AddComponent<mbImageAnimation>();
  animation->clip = EnemyFrames();
  animation->interval = 0.15f;
  animation->isLoop = true;
  Label(world, cell, Box(380, 192, 156, 28), "コマ送り(UI)", 20, kDim);
}

void ButtonCell(World& world, Transform* canvas) {
  Transform* cell = Cell(world, canvas, "ボタン・スライダー", 20, 415, 560, 320);
  const char* labels[] = {"通常", "押下", "無効"};
  for (int i = 0; i < 3; ++i) {
    // Three buttons of 160 at x 20, 200 and 380 end at 540, which leaves the same margin of 20 on
    // both sides of the 560 wide cell.
    Button* button =
        ui::CreateButton(world, std::string("Button_") + labels[i], cell, Box(20.0f + i * 180.0f, 52, 160, 72),
                         labels[i], 34);
    // Has to come before the colour change below, which copies whatever pressed colour the button
    // has after dressing.
    style::Dress(*button);
    if (i == 1) button->colors.normal = button->colors.pressed;  // held down, for the picture
    if (i == 2) button->SetInteractable(false);
  }
  struct SliderSample {
    const char* caption;
    float value;
    bool interactable;
  };
  const SliderSample sliders[] = {{"20%", 0.2f, true}, {"75%", 0.75f, true}, {"無効", 0.5f, false}};
  for (int i = 0; i < 3; ++i) {
    // Rows start at 150, 204 and 258; the last ends at 298, inside the cell's 320.
    const float y = 150.0f + static_cast<float>(i) * 54.0f;
    Label(world, cell, Box(20, y, 100, 40), sliders[i].caption, 24, kLight, TextAlign::MiddleLeft);
    Slider* slider = ui::CreateSlider(world, "Slider", cell, Box(120, y, 410, 40), sliders[i].value);
    slider->SetInteractable(sliders[i].interactable);
  }
}

// Returns the dropdown whose list is to stand open.
Ref<Dropdown> ToggleCell(World& world, Transform* canvas) {
  Transform* cell = Cell(world, canvas, "トグル・ドロップダウン", 600, 415, 540, 320);
  ui::CreateToggle(world, "Toggle_On", cell, Box(20, 56, 230, 48), "効果音 オン", true, 28);
  ui::CreateToggle(world, "Toggle_Off", cell, Box(20, 124, 230, 48), "音楽 オフ", false, 28);
  Label(world, cell, Box(20, 190, 230, 100), "右上: 閉じた選択\n右下: 開いた選択", 22, kDim, TextAlign::UpperLeft);
  const std::vector<std::string> options = {"やさしい", "ふつう", "むずかしい"};
  Dropdown* closed = ui::CreateDropdown(world, "Dropdown_Closed", cell, Box(280, 52, 240, 52), options, 28);
  closed->SetValueWithoutNotify(1);
  Dropdown* open = ui::CreateDropdown(world, "Dropdown_Open", cell, Box(280, 120, 240, 52), options, 28);
  // Three rows of 44 come to 132; below the box's lower edge at 172 that reaches 304, still inside
  // the 320 high cell.
  open->itemHeight = 44;
  open->SetValueWithoutNotify(2);
  // The list is still closed at this point; GalleryPoser opens it in its Start.
  return open;
}

Ref<ScrollRect> ScrollCell(World& world, Transform* canvas) {
  Transform* cell = Cell(world, canvas, "スクロールビュー", 20, 750, 560, 310);
  constexpr int kRows = 10;
  constexpr float kRow = 56;
  // Ten rows of 56 make the content 560 high in a view of 240, so 320 units are left to scroll
  // through.
  ScrollRect* scroll = ui::CreateScrollView(world, "ScrollView", cell, Box(20, 52, 300, 240), {300, kRows * kRow});
  Transform* content = scroll->content.Get();
  for (int i = 0; i < kRows; ++i) {
    const Color color = i % 2 ? Color::Hex(0x3D5A80) : Color::Hex(0x4F7CAC);
    // Each row is 8 shorter than its slot and starts 4 down, which leaves 4 at the top and bottom
    // of the content and 8 between rows. Rows hang on the content, not the view, so they move with
    // it.
    Image* row = ui::CreateImage(world, "Row", content, Box(6, i * kRow + 4, 288, kRow - 8), color);
    Label(world, &row->transform(), RectDef::Stretch(8), "項目 " + std::to_string(i + 1), 26, kLight,
          TextAlign::MiddleLeft);
  }
  // Stops the content at its ends instead of letting a drag pull it past them.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Label(world, cell, Box(336, 52, 210, 240), "ドラッグで\n上下に動く。\n枠の外の行は\n切り取られる。", 24, kDim,
        TextAlign::UpperLeft);
  return scroll;
}

void MaskCell(World& world, Transform* canvas) {
  Transform* cell = Cell(world, canvas, "マスク", 600, 750, 540, 310);
  // A frame around the mask shows its edge.
  ui::CreateImage(world, "MaskEdge", cell, Box(16, 48, 248, 248), Color::Hex(0xFFD23F));
  // Inset by 4 on each side from the 248 square behind it, which leaves a yellow border 4 wide.
  Image* window = ui::CreateImage(world, "Mask", cell, Box(20, 52, 240, 240), Color::Hex(0x9FD3F0));
  window->gameObject().AddComponent<Mask>();
  // Bigger than the window and off to one side: only a part shows.
  ui::CreateImage(world, "Clipped", &window->transform(), Box(60, 40, 320, 320), Color::White(),
                  Sprite{"art/enemies/enemy_oni.svg"});
  // The box runs from -40 to 380 across a window 240 wide, so it passes both edges. Wrapping is
  // turned off, or the text could break into lines instead of running on under the mask.
  ui::CreateText(world, "ClippedText", &window->transform(), Box(-40, 6, 420, 40), "はみ出した文字も切られる", 28,
                 style::kInk, TextAlign::MiddleLeft)
      ->wrap = false;
  Label(world, cell, Box(284, 52, 240, 240), "黄色の枠の\n内側だけ\n描かれる。", 24, kDim, TextAlign::UpperLeft);
}

// World objects: the camera's part of the screen.
glm::vec3 Ground(float x, float z, float y = 0) { return {x, y, z}; }

GameObject* WorldObject(World& world, const std::string& name, glm::vec3 position) {
  GameObject* go = world.Create(name);
  go->transform().SetLocalPosition(position);
  return go;
}

void WorldLabel(World& world, glm::vec3 position, std::string text, float size = 0.28f, Color color = kLight) {
  auto* label = WorldObject(world, "WorldLabel", position)->AddComponent<TextMesh>();
  label->text = std::move(text);
  label->fontSize = size;
  label->color = color;
  // Higher than the other sorting orders set in this scene, which go from -100 to 6, so the text
  // is not covered by what it names.
  label->sortingOrder = 10;
}

SpriteRenderer* WorldSprite(World& world, const std::string& name, glm::vec3 position, const char* image,
                            float size) {
  auto* sprite = WorldObject(world, name, position)->AddComponent<SpriteRenderer>();
  // The pivot is the middle of the bottom edge, so the position given is where the figure's feet
  // stand and the picture grows up from there.
  sprite->sprite = Sprite{image, {0, 0, 1, 1}, {size, size}, {0.5f, 0.0f}};
  return sprite;
}

void BuildWorld(World& world) {
  GameObject* cameraObject = world.Create("Main Camera");
  // Camera::main looks the camera up by this tag; GalleryTapper presses nothing without it.
  cameraObject->SetTag("MainCamera");
  // Tilted a little from straight down, so the box shows a side.
  constexpr float kTilt = 70;
  cameraObject->transform().SetLocalEulerAngles({kTilt, 0, 0});
  // Backs away from the origin along its own line of sight, so the origin stays in the middle of
  // the view. The rotation must be set first, since forward() depends on it.
  cameraObject->transform().SetLocalPosition(-20.0f * cameraObject->transform().forward());
  auto* camera = cameraObject->AddComponent<Camera>();
  // The viewport is given in fractions of the frame: x 1160 / 1920 is about 0.604 and the width
  // 740 / 1920 about 0.385, so the view ends 20 pixels before the right edge.
  camera->rect = {kWorldX / 1920, kWorldY / 1080, kWorldW / 1920, kWorldH / 1080};
  // Half the height of the view: 9.2 units fit from top to bottom, and about 6.9 across at 740 by
  // 985 pixels, a little more than the ground's 6.2.
  camera->orthographicSize = 4.6f;
  camera->backgroundColor = Color::Hex(0x3B6E8F);
  // Draws all layers except the tap effect's, whose bit is cleared.
  camera->cullingMask = ~(1u << kTapEffectLayer);

  // Ground takes x, z and then the height. A box 0.3 thick centred at -0.15 has its top at height
  // 0, where the other objects stand.
  auto* ground = WorldObject(world, "Ground", Ground(0, -0.4f, -0.15f))->AddComponent<MeshRenderer>();
  ground->shape = MeshShape::Box;
  ground->size = {6.2f, 0.3f, 8.6f};
  ground->color = Color::Hex(0x6FA84A);
  ground->sortingOrder = -100;

  WorldLabel(world, Ground(0, 4.35f), "ワールド(カメラで描く)", 0.3f);

  // Characters facing the camera, with their names in world text.
  for (int i = 0; i < 4; ++i) {
    // Gives x -2.25, -0.75, 0.75 and 2.25, centred on 0. The laser and the HP gauge aim at the
    // last one by written numbers, so they must be moved along if this spacing changes.
    const float x = -2.25f + static_cast<float>(i) * 1.5f;
    WorldSprite(world, kEnemyNames[i], Ground(x, 2.5f), kEnemies[i], 1.2f);
    WorldLabel(world, Ground(x, 2.1f), kEnemyNames[i], 0.26f);
  }

  // A laser from a friend to the oni, and an HP gauge over it.
  WorldSprite(world, "Friend", Ground(-2.2f, 0.9f), style::kPeople, 0.9f);
  auto* laser = WorldObject(world, "Laser", Ground(0, 1.5f))->AddComponent<LineRenderer>();
  laser->points = {Ground(-2.0f, 1.3f, 0.5f), Ground(2.25f, 2.55f, 0.6f)};
  laser->color = Color::Hex(0xFF4040);
  laser->width = 6;
  laser->widthInPixels = true;
  // The camera tilts 70 degrees, so height appears shortened by cos 70, about 0.34. The gauge's
  // 3.75 looks like 1.28, just over the head of the 1.2 tall sprite.
  auto* gaugeBack = WorldObject(world, "GaugeBack", Ground(2.25f, 2.5f, 3.75f))->AddComponent<LineRenderer>();
  gaugeBack->points = {Ground(1.75f, 2.5f, 3.75f), Ground(2.75f, 2.5f, 3.75f)};
  gaugeBack->color = Color::Hex(0x202020);
  gaugeBack->width = 12;
  gaugeBack->widthInPixels = true;
  gaugeBack->sortingOrder = 5;
  auto* gauge = WorldObject(world, "Gauge", Ground(2.25f, 2.5f, 3.75f))->AddComponent<LineRenderer>();
  // Shares its left end with the back line and covers 0.6 of its length of 1.0, so it reads as 60
  // percent. At 8 pixels over 12, a dark rim of 2 shows above and below.
  gauge->points = {Ground(1.75f, 2.5f, 3.75f), Ground(2.35f, 2.5f, 3.75f)};
  gauge->color = Color::Hex(0x5BE05B);
  gauge->width = 8;
  gauge->widthInPixels = true;
  gauge->sortingOrder = 6;
  WorldLabel(world, Ground(0.3f, 1.2f), "線", 0.26f, Color::Hex(0xFFD0D0));

  // A pond as a polygon and a rock as a box.
  auto* pond = WorldObject(world, "Pond", Ground(-1.5f, -0.6f, 0.01f))->AddComponent<MeshRenderer>();
  pond->shape = MeshShape::Polygon;
  // The outline goes round clockwise from the left. The point (0, -0.4) dents inward, so the
  // sample also shows that a shape that is not convex gets filled.
  pond->SetPolygon({{-1.1f, -0.2f}, {-0.6f, 0.6f}, {0.2f, 0.7f}, {0.9f, 0.3f}, {0.7f, -0.5f}, {0.0f, -0.4f},
                    {-0.5f, -0.8f}});
  pond->color = Color::Hex(0x5DADE2);
  // Above the ground's -100 but below everything else here; the height of 0.01 also lifts the pond
  // off the ground's top.
  pond->sortingOrder = -90;
  WorldLabel(world, Ground(-1.5f, -1.75f), "多角形", 0.26f);
  // Its centre is at half its height of 0.9, so the rock rests on the ground.
  auto* rock = WorldObject(world, "Rock", Ground(1.6f, -0.5f, 0.45f))->AddComponent<MeshRenderer>();
  rock->shape = MeshShape::Box;
  rock->size = {1.0f, 0.9f, 1.0f};
  rock->color = Color::Hex(0xB0A090);
  WorldLabel(world, Ground(1.6f, -1.75f), "箱", 0.26f);

  // Smoke that keeps rising, and a flip-book on a sprite renderer.
  GameObject* smoke = WorldObject(world, "Smoke", Ground(-2.1f, -3.0f, 0.2f));
  auto* particles = smoke->AddComponent<ParticleSystem>();
  particles->sprite = Sprite{"art/effects/smoke.svg"};
  // At 24 a second, each living 0.7 to 1.1 seconds, roughly 17 to 26 puffs are in the air at once.
  particles->emissionRate = 24;
  particles->playOnAwake = true;
  particles->lifetimeMin = 0.7f;
  particles->lifetimeMax = 1.1f;
  particles->speedMin = 1.0f;
  particles->speedMax = 1.4f;
  particles->direction = {0, 1, 0};
  particles->spreadDegrees = 20;
  particles->sizeMin = 0.4f;
  particles->sizeMax = 0.7f;
  particles->sortingOrder = 4;
  GameObject* beans = WorldObject(world, "Beans", Ground(-0.9f, -3.0f, 0.2f));
  auto* beanParticles = beans->AddComponent<ParticleSystem>();
  beanParticles->sprite = Sprite{"art/effects/bean.svg"};
  beanParticles->emissionRate = 10;
  beanParticles->playOnAwake = true;
  beanParticles->lifetimeMin = beanParticles->lifetimeMax = 1.0f;
  beanParticles->speedMin = 2.5f;
  beanParticles->speedMax = 3.5f;
  beanParticles->spreadDegrees = 25;
  // A bean thrown straight up at 3 stops after 0.5 seconds and is back at its starting height
  // after 1 second, just as its lifetime ends.
  beanParticles->gravity = {0, -6.0f, 0};
  beanParticles->sizeMin = beanParticles->sizeMax = 0.3f;
  // Beans stay solid until they vanish; the smoke keeps the default for this setting.
  beanParticles->fadeOut = false;
  beanParticles->sortingOrder = 5;
  WorldLabel(world, Ground(-1.5f, -3.6f), "パーティクル", 0.26f);

  SpriteRenderer* flipBook = WorldSprite(world, "SpriteAnimation", Ground(1.6f, -3.0f), kEnemies[0], 1.1f);
  auto* animation = flipBook->gameObject().AddComponent<mbSpriteAnimation>();
  animation->clip = EnemyFrames();
  animation->interval = 0.2f;
  animation->isLoop = true;
  WorldLabel(world, Ground(1.6f, -3.6f), "コマ送り", 0.26f);
}

// Taps the pointer on the field now and then, so the tap effect shows in
// any screenshot. Sits before mbTapEffect on its object, so its press comes
// first in the frame; it lets go after the frame's updates.
class GalleryTapper : public Component {
 public:
  glm::vec3 worldPoint{0.0f};
  // Game seconds from one press to the earliest next one.
  float period = 0.2f;

  // Does nothing while the pointer is already held, so a person's own press is not cut into.
  // Without a main camera it returns before next_ moves, so it tries again on the next frame.
  void Update() override {
    Pointer& pointer = engine().Service<Pointer>();
    if (pointer.held() || time().time() < next_) return;
    Camera* camera = Camera::main(engine());
    if (!camera) return;
    // Counts from now rather than from the last due time, so a long frame is not followed by a
    // burst of catch-up presses.
    next_ = time().time() + period;
    // Converted anew for each press, so the tap still lands on the same spot of the ground if the
    // view changes.
    pointer.Press(glm::vec2(camera->WorldToScreenPoint(worldPoint)));
    pressed_ = true;
  }
  // Releases only a press made by Update in this same frame, never one that a person is holding.
  void LateUpdate() override {
    if (!pressed_) return;
    pressed_ = false;
    Pointer& pointer = engine().Service<Pointer>();
    pointer.Release(pointer.position());
  }

 private:
  // Starts at 0, so the first press comes as soon as there is a main camera and the pointer is
  // free.
  double next_ = 0;
  bool pressed_ = false;
};

// What can only be set once the widgets are awake: the open list and the
// scroll position.
class GalleryPoser : public Component {
 public:
  Ref<Dropdown> openDropdown;
  Ref<ScrollRect> scroll;

  // Each reference is checked on its own, so if one widget is gone the other is still posed.
  void Start() override {
    if (Dropdown* d = openDropdown.Get()) d->Show();
    // With 1 as the top, 0.55 moves the content by 0.45 of the 320 to spare, which is 144. The
    // view then shows 144 to 384, cutting through the third and the seventh row, so the clipping
    // can be seen at both edges.
    if (ScrollRect* s = scroll.Get()) s->SetVerticalNormalizedPosition(0.55f);
  }
};

void BuildGallery(Engine& engine) {
  World& world = engine.world();
  BuildWorld(world);
  Canvas* canvas = ui::CreateCanvas(world, "Canvas_Gallery");
  Transform* root = &canvas->transform();
  // Paints the screen around the world's viewport.
  auto* background = world.Create("Background Camera")->AddComponent<Camera>();
  // Drawn before the main camera, which then paints its own area over this one.
  background->depth = -10;
  // Draws no objects at all; the camera is here for its background colour alone.
  background->cullingMask = 0;
  background->backgroundColor = kBack;
  Label(world, root, Box(24, 12, 1100, 56), "ギャラリー — 画面レイヤーの見本", 40, kLight, TextAlign::MiddleLeft);
  Label(world, root, Box(kWorldX, 12, kWorldW, 56), "右下のタップ演出は自動で押している", 24, kDim,
        TextAlign::MiddleRight);

  TextCell(world, root);
  ImageCell(world, root);
  ButtonCell(world, root);
  Ref<Dropdown> openDropdown = ToggleCell(world, root);
  Ref<ScrollRect> scroll = ScrollCell(world, root);
  MaskCell(world, root);

  GameObject* effects = world.Create("TapEffect");
  auto* tapper = effects->AddComponent<GalleryTapper>();
  // Near the front of the ground, which reaches to z -4.7, with its label just below at -4.45.
  tapper->worldPoint = Ground(0.1f, -3.9f);
  effects->AddComponent<mbTapEffect>()->m_parCamera_Inspector = kTapEffectCameraPath;
  WorldLabel(world, Ground(0.1f, -4.45f), "タップ演出", 0.26f, Color::Hex(0xFFE9A8));

  // Gets its references here, after the cells have made the widgets, and uses them later in Start.
  auto* poser = world.Create("GalleryPoser")->AddComponent<GalleryPoser>();
  poser->openDropdown = openDropdown;
  poser->scroll = scroll;
}

}  // namespace

// Only stores the builder under the scene's name; nothing is created until that scene is loaded.
void RegisterGalleryScene(Engine& engine) { engine.scenes().Register(kGalleryScene, BuildGallery); }

}  // namespace mamori
