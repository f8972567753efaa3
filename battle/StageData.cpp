#include "battle/StageData.h"

#include "platform/core/DataReader.h"

namespace mamori {
namespace {

glm::vec2 Vec2(const DataReader& r, std::string_view key) {
  DataReader v = r.Child(key);
  if (v.ArraySize() != 2) v.Fail("expected [x, z]");
  for (size_t i = 0; i < 2; ++i)
    if (!v.node()[i].is_number()) v.Fail("expected [x, z] of numbers");
  return {v.node()[0].get<float>(), v.node()[1].get<float>()};
}

glm::vec2 Vec2At(const DataReader& list, size_t index) {
  DataReader v = list.Element(index);
  if (!v.node().is_array() || v.node().size() != 2 || !v.node()[0].is_number() || !v.node()[1].is_number())
    v.Fail("expected [x, z] of numbers");
  return {v.node()[0].get<float>(), v.node()[1].get<float>()};
}

glm::vec3 Vec3(const DataReader& r, std::string_view key) {
  DataReader v = r.Child(key);
  if (v.ArraySize() != 3) v.Fail("expected [x, y, z]");
  for (size_t i = 0; i < 3; ++i)
    if (!v.node()[i].is_number()) v.Fail("expected [x, y, z] of numbers");
  return {v.node()[0].get<float>(), v.node()[1].get<float>(), v.node()[2].get<float>()};
}

float Volume(const DataReader& r, std::string_view key, float fallback) {
  float v = r.Float(key, fallback);
  if (v < 0 || v > 1) r.Fail("volume must be from 0 to 1", key);
  return v;
}

GroundBox ReadBox(const DataReader& r) {
  GroundBox box;
  box.center = Vec2(r, "center");
  box.size = Vec2(r, "size");
  if (box.size.x <= 0 || box.size.y <= 0) r.Fail("sizes must be greater than 0", "size");
  box.rotation = r.Float("rotation", 0);
  return box;
}

SoundEnemyGenerator ReadSound(const DataReader& r) {
  SoundEnemyGenerator s;
  s.m_se = r.String("m_se", "");
  s.m_seVolume = Volume(r, "m_seVolume", 1);
  s.m_bgm = r.String("m_bgm", "");
  s.m_bgmVolume = Volume(r, "m_bgmVolume", 0.5f);
  return s;
}

Wave ReadWave(const DataReader& r) {
  Wave w;
  w.m_delayTimeSec = r.Float("m_delayTimeSec", 0);
  if (w.m_delayTimeSec < 0) r.Fail("must not be negative", "m_delayTimeSec");
  // Values other than 1 to 3 mean entry point 0 when the wave is sent.
  w.m_entryPoint = static_cast<EntryPoint>(r.Int("m_entryPoint", 0));
  w.m_ufo = r.String("m_ufo", "");
  if (r.Has("m_sound")) w.m_sound = ReadSound(r.Child("m_sound"));
  w.m_entrySpeed = r.Float("m_entrySpeed", 1);
  if (w.m_entrySpeed < 0) r.Fail("must not be negative", "m_entrySpeed");
  DataReader enemies = r.Child("m_enemy");
  for (size_t i = 0; i < enemies.ArraySize(); ++i) {
    DataReader e = enemies.Element(i);
    if (!e.node().is_string() || e.node().get<std::string>().empty()) e.Fail("expected a template path");
    w.m_enemy.push_back(e.node().get<std::string>());
  }
  return w;
}

StageField ReadField(const DataReader& r) {
  StageField f;
  f.groundSize = Vec2(r, "groundSize");
  if (f.groundSize.x <= 0 || f.groundSize.y <= 0) r.Fail("sizes must be greater than 0", "groundSize");
  f.groundSprite = r.String("groundSprite", "");
  DataReader walkable = r.Child("walkable");
  if (walkable.ArraySize() == 0) walkable.Fail("needs at least one polygon");
  for (size_t i = 0; i < walkable.ArraySize(); ++i) {
    DataReader poly = walkable.Element(i);
    if (poly.ArraySize() < 3) poly.Fail("a polygon needs at least 3 points");
    std::vector<glm::vec2>& points = f.walkable.emplace_back();
    for (size_t k = 0; k < poly.ArraySize(); ++k) points.push_back(Vec2At(poly, k));
  }
  if (r.Has("obstacles")) {
    DataReader list = r.Child("obstacles");
    for (size_t i = 0; i < list.ArraySize(); ++i) {
      DataReader o = list.Element(i);
      FieldObstacle obstacle;
      obstacle.box = ReadBox(o);
      obstacle.sprite = o.String("sprite", "");
      obstacle.height = o.Float("height", 1);
      f.obstacles.push_back(obstacle);
    }
  }
  if (r.Has("decorations")) {
    DataReader list = r.Child("decorations");
    for (size_t i = 0; i < list.ArraySize(); ++i) {
      DataReader d = list.Element(i);
      FieldDecoration deco;
      deco.sprite = d.String("sprite");
      deco.position = Vec2(d, "position");
      deco.size = Vec2(d, "size");
      f.decorations.push_back(deco);
    }
  }
  if (r.Has("forbidden")) {
    DataReader list = r.Child("forbidden");
    for (size_t i = 0; i < list.ArraySize(); ++i) f.forbidden.push_back(ReadBox(list.Element(i)));
  }
  f.goal = Vec2(r, "GoalPoint");
  DataReader entries = r.Child("EnemyStartPoints");
  if (entries.ArraySize() != 4) entries.Fail("expected the 4 entry points EnemyStartPoint_0 to _3");
  for (size_t i = 0; i < 4; ++i) f.entryPoints[i] = Vec2At(entries, i);
  DataReader camera = r.Child("camera");
  f.cameraPosition = Vec3(camera, "position");
  f.cameraOrthographicSize = camera.Float("orthographicSize");
  if (f.cameraOrthographicSize <= 0) camera.Fail("must be greater than 0", "orthographicSize");
  return f;
}

SecretStage::NeedClearRank ReadRank(const DataReader& r, std::string_view key) {
  const std::string letter = r.String(key);
  static constexpr std::string_view kLetters = "SABCD";
  size_t at = letter.size() == 1 ? kLetters.find(letter[0]) : std::string_view::npos;
  if (at == std::string_view::npos) r.Fail("expected one of S, A, B, C, D", key);
  return static_cast<SecretStage::NeedClearRank>(at);
}

}  // namespace

StageData LoadStageData(const std::filesystem::path& file) {
  const nlohmann::json json = DataReader::ParseFile(file);
  DataReader r(file.string(), json);
  StageData s;
  s.name = r.String("name");
  s.m_life = r.Int("m_life");
  if (s.m_life < 1) r.Fail("must be at least 1", "m_life");
  s.m_cost = r.Int("m_cost");
  if (s.m_cost < 0) r.Fail("must not be negative", "m_cost");
  s.m_nextScene = r.String("m_nextScene");
  s.m_unlockStageName = r.String("m_unlockStageName");
  if (r.Has("m_secretStage")) {
    DataReader secret = r.Child("m_secretStage");
    s.m_secretStage.m_unlockStageName = secret.String("m_unlockStageName", "");
    s.m_secretStage.m_needClearRank = ReadRank(secret, "m_needClearRank");
  }
  s.field = ReadField(r.Child("field"));
  DataReader gene = r.Child("m_enemyGene");
  if (gene.Has("m_sound")) s.waves.m_sound = ReadSound(gene.Child("m_sound"));
  DataReader waves = gene.Child("m_waves");
  if (waves.ArraySize() == 0) waves.Fail("needs at least one wave");
  for (size_t i = 0; i < waves.ArraySize(); ++i) s.waves.m_waves.push_back(ReadWave(waves.Element(i)));
  return s;
}

}  // namespace mamori
