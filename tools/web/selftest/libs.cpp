// A small program against the wasm prefix: each library of the web build does
// the one thing the game needs of it, and the program prints OK, or what failed.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <nlohmann/json.hpp>
#include <glm/glm.hpp>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs PNG, SVG, font, mixer, navigation mesh and header-only library steps in turn, on fixed
// input with results known beforehand. check turns a false result into an exception carrying the
// step's name and SDL's last error text; main catches it, prints FAILED and returns 1, so the
// first failure ends the run. For Recast and Detour steps only the name is telling, since they do
// not set SDL's error. main starts SDL and SDL_image first, while the font and mixer steps start
// and stop their own library.
void check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what + ": " + SDL_GetError());
}

// Converts to RGBA32 first, so pixels of surfaces in different formats can be compared as plain
// numbers. Rows are stepped by pitch, which may exceed the width times 4. x and y must lie inside
// the surface.
Uint32 pixel(SDL_Surface* s, int x, int y) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  check(rgba != nullptr, "convert");
  Uint32 p;
  std::memcpy(&p, static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4, 4);
  SDL_FreeSurface(rgba);
  return p;
}

// Saved through miniz, read back through stb_image.
void pngRoundTrip() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
  check(s != nullptr, "surface");
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
  SDL_Rect corner{0, 0, 4, 4};
  // A half-transparent corner on an opaque ground: of the pixels compared later, (1, 1) falls
  // inside it and (10, 6) outside, so alpha must survive as well as colour.
  SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 250, 5, 120, 128));
  std::vector<Uint8> buf(1 << 16);
  SDL_RWops* out = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
  // The 0 keeps the stream open, since its position afterwards is the length of the PNG and has to
  // be read before the close.
  check(IMG_SavePNG_RW(s, out, 0) == 0, "IMG_SavePNG_RW");
  Sint64 size = SDL_RWtell(out);
  SDL_RWclose(out);
  check(size > 8 && std::memcmp(buf.data(), "\x89PNG", 4) == 0, "PNG signature");
  SDL_Surface* back = IMG_Load_RW(SDL_RWFromConstMem(buf.data(), static_cast<int>(size)), 1);
  check(back != nullptr, "IMG_Load_RW png");
  check(back->w == 16 && back->h == 8, "PNG size");
  check(pixel(back, 1, 1) == pixel(s, 1, 1) && pixel(back, 10, 6) == pixel(s, 10, 6), "PNG pixels");
  std::printf("png: saved %d bytes, read back 16x8\n", static_cast<int>(size));
  SDL_FreeSurface(back);
  SDL_FreeSurface(s);
}

void svg() {
  const char text[] =
      "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
      "<rect x='0' y='0' width='10' height='10' fill='#ff0000'/>"
      "<circle cx='15' cy='5' r='4' fill='#0000ff'/></svg>";
  SDL_Surface* s = IMG_LoadSVG_RW(SDL_RWFromConstMem(text, sizeof text - 1));
  check(s != nullptr, "IMG_LoadSVG_RW");
  Uint8 r, g, b, a;
  // Wanted only for its format: pixel returns RGBA32 values, which must be decoded as such
  // whatever format s has.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_GetRGBA(pixel(s, 5, 5), rgba->format, &r, &g, &b, &a);
  check(r == 255 && g == 0 && b == 0 && a == 255, "SVG red square");
  SDL_GetRGBA(pixel(s, 15, 5), rgba->format, &r, &g, &b, &a);
  check(b == 255 && r == 0 && a == 255, "SVG blue circle");
  std::printf("svg: %dx%d\n", s->w, s->h);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
}

void ttf() {
  check(TTF_Init() == 0, "TTF_Init");
  TTF_Font* font = TTF_OpenFont("/font.ttf", 24);
  check(font != nullptr, "TTF_OpenFont");
  // Seven full-width kana at size 24 come to about 7 x 24 = 168 pixels across, well over the width
  // limit of 100.
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, "まもり スタート", SDL_Color{255, 255, 255, 255});
  check(s != nullptr && s->w > 100 && s->h >= 24, "TTF_RenderUTF8_Blended");
  std::printf("ttf: rendered %dx%d\n", s->w, s->h);
  SDL_FreeSurface(s);
  TTF_CloseFont(font);
  TTF_Quit();
}

void mixer() {
  int flags = Mix_Init(MIX_INIT_OGG);
  // Mix_Init returns a mask of the formats that are ready, so only the OGG bit is tested. No audio
  // device is opened.
  check((flags & MIX_INIT_OGG) != 0, "Mix_Init ogg");
  const SDL_version* v = Mix_Linked_Version();
  std::printf("mixer: %d.%d.%d with ogg\n", v->major, v->minor, v->patch);
  Mix_Quit();
}

// A 10 x 10 floor with a wall across the middle but for a gap: a path must go
// round through the gap.
void navmesh() {
  const float verts[] = {0, 0, 0, 10, 0, 0, 10, 0, 10, 0, 0, 10};
  const int tris[] = {0, 2, 1, 0, 3, 2};
  rcConfig cfg{};
  cfg.cs = 0.25f;
  cfg.ch = 0.2f;
  cfg.walkableSlopeAngle = 45;
  // Height, climb and radius count in cells here: 10 x 0.2 = 2, 2 x 0.2 = 0.4 and 1 x 0.25 = 0.25.
  // The Detour parameters further down repeat them in world units, so the two sets must change
  // together.
  cfg.walkableHeight = 10;
  cfg.walkableClimb = 2;
  cfg.walkableRadius = 1;
  cfg.maxEdgeLen = 48;
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8;
  cfg.mergeRegionArea = 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 1.5f;
  cfg.detailSampleMaxError = 0.2f;
  rcCalcBounds(verts, 4, cfg.bmin, cfg.bmax);
  // The floor is flat, so the computed bounds have no height; without this the wall at y 1 would
  // lie outside the grid.
  cfg.bmax[1] = 2;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  rcContext ctx(false);
  rcHeightfield* hf = rcAllocHeightfield();
  check(rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch),
        "rcCreateHeightfield");
  unsigned char areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
  check(rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *hf, cfg.walkableClimb), "rasterize");
  // The wall: a slab from x 4.5 to 5.5 across z 0 to 7, too low to walk under
  // and too high to climb.
  const float wall[] = {4.5f, 1, 0, 5.5f, 1, 0, 5.5f, 1, 7, 4.5f, 1, 7};
  unsigned char wallAreas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
  check(rcRasterizeTriangles(&ctx, wall, 4, tris, wallAreas, 2, *hf, cfg.walkableClimb),
        "rasterize wall");
  // The wall is 1 / 0.2 = 5 cells up, less than the 10 needed, so the floor below it stops being
  // walkable. This must come before the compact heightfield, which takes over only walkable spans.
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  check(rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf), "compact");
  check(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf), "erode");
  check(rcBuildDistanceField(&ctx, *chf), "distance field");
  check(rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea), "regions");
  rcContourSet* cset = rcAllocContourSet();
  check(rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset), "contours");
  rcPolyMesh* pmesh = rcAllocPolyMesh();
  check(rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh), "poly mesh");
  rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
  check(rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh),
        "detail mesh");
  // The default dtQueryFilter passes a polygon only if its flags share a bit with the include
  // mask; with flags of 0 none would be found.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = 1;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = 2;
  params.walkableRadius = 0.25f;
  params.walkableClimb = 0.4f;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  check(dtCreateNavMeshData(&params, &data, &dataSize), "dtCreateNavMeshData");
  dtNavMesh* mesh = dtAllocNavMesh();
  // DT_TILE_FREE_DATA makes the mesh the owner of data, so dtFreeNavMesh releases it and there is
  // no separate free below.
  check(dtStatusSucceed(mesh->init(data, dataSize, DT_TILE_FREE_DATA)), "dtNavMesh init");
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  check(dtStatusSucceed(query->init(mesh, 256)), "query init");
  dtQueryFilter filter;
  const float ext[3] = {1, 2, 1};
  const float a[3] = {2, 0, 2}, b[3] = {8, 0, 2};
  dtPolyRef ra = 0, rb = 0;
  float pa[3], pb[3];
  query->findNearestPoly(a, ext, &filter, &ra, pa);
  query->findNearestPoly(b, ext, &filter, &rb, pb);
  check(ra != 0 && rb != 0, "findNearestPoly");
  dtPolyRef path[64];
  int npath = 0;
  query->findPath(ra, rb, pa, pb, &filter, path, &npath, 64);
  float straight[3 * 16];
  int nstraight = 0;
  query->findStraightPath(pa, pb, path, npath, straight, nullptr, nullptr, &nstraight, 16);
  bool throughGap = false;
  // Corners are x, y, z triples, so i * 3 + 2 is z. Start and end lie near z 2, so only a corner
  // by the wall's end at z 7 can pass 6.5; a direct line would have just the 2 end points.
  for (int i = 0; i < nstraight; ++i) throughGap |= straight[i * 3 + 2] > 6.5f;
  check(npath > 1 && nstraight > 2 && throughGap, "path round the wall");
  static_assert(sizeof(dtPolyRef) == 4, "poly refs are 32-bit");

  dtCrowd* crowd = dtAllocCrowd();
  check(crowd->init(4, 0.5f, mesh), "crowd init");
  dtCrowdAgentParams ap{};
  ap.radius = 0.25f;
  ap.height = 1;
  ap.maxAcceleration = 8;
  ap.maxSpeed = 3;
  ap.collisionQueryRange = 3;
  ap.pathOptimizationRange = 7.5f;
  int agent = crowd->addAgent(pa, &ap);
  check(agent >= 0 && crowd->requestMoveTarget(agent, rb, pb), "crowd agent");
  // 600 steps of 1/60 second make 10 seconds, enough for up to 30 units at speed 3, while the way
  // round is about 13.
  for (int i = 0; i < 600; ++i) crowd->update(1.0f / 60, nullptr);
  const float* pos = crowd->getAgent(agent)->npos;
  check(pos[0] > 5.5f, "crowd agent crossed the wall");
  std::printf("navmesh: %d polys, path of %d polys, agent at %.2f %.2f\n", pmesh->npolys, npath, pos[0],
              pos[2]);
  // The crowd and the query hold pointers to the mesh, so they go before it.
  dtFreeCrowd(crowd);
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
  rcFreePolyMeshDetail(dmesh);
  rcFreePolyMesh(pmesh);
  rcFreeContourSet(cset);
  rcFreeCompactHeightfield(chf);
  rcFreeHeightField(hf);
}

void headerLibraries() {
  auto j = nlohmann::json::parse(R"({"stage": "Stage_01", "seed": 1})");
  // (3, 0, 4) has length 5, so x becomes 3 / 5 = 0.6. The comparison is exact, so other numbers
  // could fail on rounding alone.
  glm::vec3 v = glm::normalize(glm::vec3(3, 0, 4));
  if (j.at("seed").get<int>() != 1 || v.x != 0.6f) throw std::runtime_error("json or glm");
}

}  // namespace

int main() {
  try {
    // 0 starts no subsystem, so neither a display nor an audio device is needed.
    check(SDL_Init(0) == 0, "SDL_Init");
    SDL_version v;
    SDL_GetVersion(&v);
    std::printf("sdl: %d.%d.%d\n", v.major, v.minor, v.patch);
    check(IMG_Init(IMG_INIT_PNG) == IMG_INIT_PNG, "IMG_Init png");
    pngRoundTrip();
    svg();
    ttf();
    mixer();
    navmesh();
    headerLibraries();
    // Exceptions cross frames in wasm as natively.
    try {
      throw std::out_of_range("caught");
    } catch (const std::exception&) {
    }
    IMG_Quit();
    SDL_Quit();
  } catch (const std::exception& e) {
    std::printf("FAILED: %s\n", e.what());
    return 1;
  }
  std::printf("OK\n");
  return 0;
}
