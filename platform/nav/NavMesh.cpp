/*
 * Turns flat walkable and obstacle outlines into a one-tile Detour mesh and answers position, path
 * and movement queries on it. Build checks the definition, lets Recast voxelise the ground and
 * trace polygons, hands them to Detour, then copies each polygon's outline, walls and neighbours
 * into flat arrays. PolygonContains, InsideClearance and the first part of MoveAlong read only
 * those arrays, while the other queries go through query_ with the shared filter. A poly ref from
 * Locate or MoveAlong is what a caller passes to the next call. Ground points are glm::vec2 whose
 * y is world z. The const methods share query_, which keeps search state, so searches on one mesh
 * must not run at the same time.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Maths.h"

namespace mamori {

static_assert(sizeof(dtPolyRef) == sizeof(NavPolyRef), "Detour must use 32-bit poly refs");

namespace {

// Build sets this flag on walkable polygons and the query filter accepts only polygons that carry
// it, so both uses must agree.
constexpr unsigned short kWalkFlag = 1;
// Also bounds the stack arrays in FindPath and Raycast. A path cut off here does not end in the
// destination polygon, which FindPath reports as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;

// Keeps Recast's own complaints so that a failed build can say what went wrong.
class BuildContext : public rcContext {
 public:
  // The base constructor's false turns off both logging and timers; only logging is turned back
  // on.
  BuildContext() : rcContext(false) { enableLog(true); }
  std::string messages;

 protected:
  // Messages pile up over the whole build, so the text of a failure can also hold warnings from
  // earlier steps.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_PROGRESS) return;
    if (!messages.empty()) messages += "; ";
    messages.append(msg, static_cast<size_t>(len));
  }
};

// Owns one Recast object and frees it on every way out of Build, including the many early error
// returns. Copying is deleted because two owners would free the same object twice.
template <class T, void (*Free)(T*)>
struct RcPtr {
  T* p;
  explicit RcPtr(T* ptr) : p(ptr) {}
  ~RcPtr() { Free(p); }
  RcPtr(const RcPtr&) = delete;
  RcPtr& operator=(const RcPtr&) = delete;
  T& operator*() const { return *p; }
  T* operator->() const { return p; }
};

// %g drops trailing zeros, so 0.05 reads "0.05" where std::to_string would give "0.050000".
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Returns the first problem found, or an empty string when all polygons are good. Outlines may
// wind either way.
std::string CheckPolygons(const std::vector<NavPolygon>& polys, const char* field) {
  for (size_t i = 0; i < polys.size(); ++i) {
    const auto& pts = polys[i].points;
    std::string where = std::string(field) + "[" + std::to_string(i) + "]";
    if (pts.size() < 3) return where + " has " + std::to_string(pts.size()) + " points, needs at least 3";
    double area2 = 0;
    for (size_t k = 0; k < pts.size(); ++k) {
      const glm::vec2& a = pts[k];
      const glm::vec2& b = pts[(k + 1) % pts.size()];
      // Has to come before the range test: comparisons with NaN are false, so a NaN would pass
      // that one.
      if (!std::isfinite(a.x) || !std::isfinite(a.y)) return where + " point " + std::to_string(k) + " is not a number";
      // Past this, float cells lose their size and grid sizes overflow.
      if (std::abs(a.x) > NavMesh::kMaxCoordinate || std::abs(a.y) > NavMesh::kMaxCoordinate)
        return where + " point " + std::to_string(k) + " (" + Number(a.x) + ", " + Number(a.y) +
               ") is outside -" + Number(NavMesh::kMaxCoordinate) + " to " + Number(NavMesh::kMaxCoordinate);
      // Shoelace sum, twice the signed area: the unit square (0,0) (1,0) (1,1) (0,1) adds 0 + 1 +
      // 1 + 0 = 2. Doubles keep small areas from being lost between large products.
      area2 += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    // The sign only tells the winding, so it is dropped. A figure of eight whose two halves cancel
    // out is refused here too.
    if (std::abs(area2) < 1e-6) return where + " has no area";
  }
  return {};
}

void ToDetour(const glm::vec3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

}  // namespace

// The query points into the mesh, so it goes first. Freeing the mesh also frees the tile data it
// took over in Build.
NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(nav_);
}

// Stops at the first failure with an error that starts with def.source. The input checks come
// first because the grid arithmetic below divides by cellSize and relies on finite, bounded
// coordinates.
Result<std::unique_ptr<NavMesh>> NavMesh::Build(const NavMeshDef& def) {
  auto fail = [&](const std::string& what) { return Result<std::unique_ptr<NavMesh>>(Error{def.source + ": " + what}); };
  if (def.walkable.empty()) return fail("no walkable area (walkable has no polygons)");
  if (auto e = CheckPolygons(def.walkable, "walkable"); !e.empty()) return fail(e);
  if (auto e = CheckPolygons(def.obstacles, "obstacles"); !e.empty()) return fail(e);
  // Written as a negated "good" condition so that NaN, which fails every comparison, is refused as
  // well. The checks below use the same form.
  if (!(def.cellSize > 0.001f && def.cellSize <= 100))
    return fail("cellSize must be greater than 0.001 and at most 100, is " + Number(def.cellSize));
  // Recast erodes by whole cells, counted in a byte.
  if (!(def.agentRadius >= 0 && def.agentRadius / def.cellSize <= 100))
    return fail("agentRadius must be from 0 to 100 times cellSize (" + Number(100.0 * def.cellSize) + "), is " +
                Number(def.agentRadius));
  if (!(std::abs(def.groundY) <= kMaxCoordinate))
    return fail("groundY must be within -" + Number(kMaxCoordinate) + " to " + Number(kMaxCoordinate) + ", is " +
                Number(def.groundY));

  // Only walkable polygons set the bounds, since obstacles can do no more than take cells away.
  // The checks above guarantee at least three points, so the infinities are always replaced.
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  for (const auto& poly : def.walkable)
    for (glm::vec2 p : poly.points) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  const float cs = def.cellSize;
  // A margin of cells outside every polygon, so the outline is cut by the
  // area test below rather than by the heightfield's edge.
  lo -= glm::vec2(2 * cs);
  hi += glm::vec2(2 * cs);

  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = 0.05f;
  cfg.walkableSlopeAngle = 45;
  // Heights in voxels: 2.0 / 0.05 is 40 and 0.2 / 0.05 is 4. Detour gets the same 2.0 and 0.2 in
  // world units further down, so change them together.
  cfg.walkableHeight = static_cast<int>(std::ceil(2.0f / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(0.2f / cfg.ch));
  // Rounded up so that the kept distance is not cut short: radius 0.5 with cells of 0.2 is 2.5
  // cells, eroded as 3.
  cfg.walkableRadius = static_cast<int>(std::ceil(def.agentRadius / cs));
  // Twelve world units counted in cells: 24 at cell size 0.5. Above a cell size of 12 this becomes
  // 0, which Recast takes as no limit on edge length.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas count cells, so their size on the ground grows with the square of cellSize: 16
  // cells are 4 square units at cell size 0.5.
  cfg.minRegionArea = 4 * 4;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  // Recast is y-up, so the 2D y goes to index 2 and the ground height sits in the middle of a
  // 2-unit-high volume.
  cfg.bmin[0] = lo.x;
  cfg.bmin[1] = def.groundY - 1.0f;
  cfg.bmin[2] = lo.y;
  cfg.bmax[0] = hi.x;
  cfg.bmax[1] = def.groundY + 1.0f;
  cfg.bmax[2] = hi.y;
  // In double, before Recast sizes anything: in its int a huge width wraps negative.
  const double cellsX = std::ceil((static_cast<double>(hi.x) - lo.x) / cs);
  const double cellsZ = std::ceil((static_cast<double>(hi.y) - lo.y) / cs);
  if (!(cellsX * cellsZ <= static_cast<double>(kMaxCells)))
    return fail("the walkable area is too large for cellSize " + Number(cs) + " (" + Number(cellsX) + " x " +
                Number(cellsZ) + " cells, at most " + std::to_string(kMaxCells) + ")");
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  // Must outlive recastFailed, which captures it by reference and adds whatever Recast has logged
  // so far.
  BuildContext ctx;
  auto recastFailed = [&](const char* step) {
    return fail(std::string("Recast failed to ") + step + (ctx.messages.empty() ? "" : ": " + ctx.messages));
  };

  // One flat quad over the bounds; the polygons decide which of its cells stay walkable.
  RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return recastFailed("create the heightfield");
  const float y = def.groundY;
  const float verts[] = {lo.x, y, lo.y, hi.x, y, lo.y, hi.x, y, hi.y, lo.x, y, hi.y};
  const int tris[] = {0, 2, 1, 0, 3, 2};
  // Both triangles are marked walkable outright; the cell loop below then takes the mark away
  // where it does not belong.
  const unsigned char areas[] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
  if (!rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *solid, cfg.walkableClimb))
    return recastFailed("rasterize the ground");

  RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return recastFailed("build the compact heightfield");

  // Walkable where a cell's centre is inside some walkable polygon and in no obstacle.
  int walkableCells = 0;
  for (int z = 0; z < chf->height; ++z)
    for (int x = 0; x < chf->width; ++x) {
      // With cells of 0.5 and a polygon starting at x = 0, the margin puts the bounds at -1:
      // columns 0 and 1 have centres -0.75 and -0.25, outside, and column 2 at 0.25 is the first
      // that can be inside.
      glm::vec2 c(cfg.bmin[0] + (x + 0.5f) * cs, cfg.bmin[2] + (z + 0.5f) * cs);
      bool inside = false;
      for (const auto& poly : def.walkable)
        if (poly.Contains(c)) {
          inside = true;
          break;
        }
      // Overlapping walkable polygons act as a union, and an obstacle wins over all of them
      // whatever the order in the definition.
      if (inside)
        for (const auto& poly : def.obstacles)
          if (poly.Contains(c)) {
            inside = false;
            break;
          }
      const rcCompactCell& cell = chf->cells[x + z * chf->width];
      // A column's spans are stored as a run in the shared areas array, so the mark is set on each
      // span rather than on the cell.
      for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
        if (!inside) chf->areas[i] = RC_NULL_AREA;
        walkableCells += inside;
      }
    }
  if (walkableCells == 0) return fail("no walkable area left: the obstacles cover all of walkable");

  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return recastFailed("erode by the agent radius");
  // Erosion has cleared more areas, so the earlier count no longer holds and is taken afresh.
  walkableCells = 0;
  for (int i = 0; i < chf->spanCount; ++i) walkableCells += chf->areas[i] != RC_NULL_AREA;
  if (walkableCells == 0)
    return fail("no walkable area left after keeping the agent radius " + std::to_string(def.agentRadius) +
                " from every edge: the walkable polygons are too narrow");

  // rcBuildRegions grows its regions from this distance field, so the order is fixed. Its border
  // size is 0 because the mesh is a single tile with nothing to join on to.
  if (!rcBuildDistanceField(&ctx, *chf)) return recastFailed("build the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return recastFailed("build regions");

  RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return recastFailed("build contours");
  RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return recastFailed("build polygons");
  // Walkable cells can survive erosion and still give no polygon, since isolated regions below
  // minRegionArea are dropped.
  if (pmesh->npolys == 0)
    return fail("no walkable polygons: every walkable piece is smaller than the agent needs");
  RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return recastFailed("build the detail mesh");
  // Without a flag the filter would reject the polygon, and no query would ever find it.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  // The params only borrow the Recast arrays. dtCreateNavMeshData copies them into its own block,
  // so the RcPtr owners may free them when Build returns.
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
  params.walkableHeight = 2.0f;
  params.walkableRadius = def.agentRadius;
  params.walkableClimb = 0.2f;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // No bounding-volume tree: Detour sorts its polygons for it with qsort,
  // which orders ties as each C library likes, and the tree's order decides
  // which of two equally near polygons a query finds. A field's few dozen
  // polygons are searched one by one as fast.
  params.buildBvTree = false;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("Detour could not make the mesh data");

  std::unique_ptr<NavMesh> mesh(new NavMesh());
  mesh->nav_ = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA the mesh owns the block once init succeeds. Until then it is still
  // Build's, which is why the failure branch frees it.
  if (!mesh->nav_ || dtStatusFailed(mesh->nav_->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return fail("Detour could not load the mesh data");
  }
  mesh->query_ = dtAllocNavMeshQuery();
  // 4096 is the size of the search's node pool. A path search that runs out of nodes gives the
  // best partial path it has.
  if (!mesh->query_ || dtStatusFailed(mesh->query_->init(mesh->nav_, 4096)))
    return fail("Detour could not make a query");
  mesh->filter_ = std::make_unique<dtQueryFilter>();
  mesh->filter_->setIncludeFlags(kWalkFlag);
  mesh->agentRadius_ = def.agentRadius;
  mesh->source_ = def.source;

  // Flattens the only tile. polyStart_ holds offsets with one extra entry at the end: polygons of
  // 4 and 3 corners give 0, 4, 7, so polygon 1 owns entries 4 to 6. polyPoints_, edgeInvLength_
  // and wallEdge_ run in step, one entry for each edge under its start corner. neighbours_ skips
  // walls, so it needs its own offsets and cannot be indexed by edge.
  const dtNavMesh& nav = *mesh->nav_;
  const dtMeshTile* tile = nav.getTile(0);
  const dtPolyRef base = nav.getPolyRefBase(tile);
  mesh->polyStart_.push_back(0);
  mesh->neighbourStart_.push_back(0);
  for (int i = 0; i < tile->header->polyCount; ++i) {
    const dtPoly& p = tile->polys[i];
    float area2 = 0;
    for (int k = 0; k < p.vertCount; ++k) {
      const float* v = &tile->verts[p.verts[k] * 3];
      const float* w = &tile->verts[p.verts[(k + 1) % p.vertCount] * 3];
      area2 += v[0] * w[2] - w[0] * v[2];
      mesh->polyPoints_.emplace_back(v[0], v[2]);
      // Stored inverted so that InsideClearance multiplies instead of divides. An edge without
      // length gets 0, which brings the clearance down to 0.
      const float edge = maths::Hypot(w[0] - v[0], w[2] - v[2]);
      mesh->edgeInvLength_.push_back(edge > 0 ? 1.0f / edge : 0.0f);
      // One tile: a neighbour is its index plus one, 0 is a wall.
      bool wall = p.neis[k] == 0 || (p.neis[k] & DT_EXT_LINK);
      mesh->wallEdge_.push_back(wall);
      // The base ref has polygon index 0, so or-ing an index in gives a full ref: a stored 3 means
      // polygon 2.
      if (!wall) mesh->neighbours_.push_back(base | (p.neis[k] - 1u));
    }
    // The sign of the shoelace sum. MoveAlong multiplies by it so that inside is positive for
    // either winding.
    mesh->winding_.push_back(area2 >= 0 ? 1.0f : -1.0f);
    mesh->polyStart_.push_back(static_cast<uint32_t>(mesh->polyPoints_.size()));
    mesh->neighbourStart_.push_back(static_cast<uint32_t>(mesh->neighbours_.size()));
  }
  mesh->boundsMin_ = glm::vec3(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]);
  mesh->boundsMax_ = glm::vec3(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]);
  return Result<std::unique_ptr<NavMesh>>(std::move(mesh));
}

// Returns 0 when nothing is found, leaving onMesh untouched. The search area is a box and not a
// circle, so the point found can be farther away than searchRadius. The mesh's own height is added
// to the vertical reach.
NavPolyRef NavMesh::Locate(const glm::vec3& p, float searchRadius, glm::vec3* onMesh) const {
  float center[3], ext[3] = {searchRadius, 2.0f + (boundsMax_.y - boundsMin_.y), searchRadius}, nearest[3];
  ToDetour(p, center);
  dtPolyRef ref = 0;
  // Detour reports success even when the box holds no polygon, so the ref has to be tested too.
  if (dtStatusFailed(query_->findNearestPoly(center, ext, filter_.get(), &ref, nearest)) || ref == 0) return 0;
  if (onMesh) *onMesh = glm::vec3(nearest[0], nearest[1], nearest[2]);
  return ref;
}

bool NavMesh::NearestPoint(const glm::vec3& p, glm::vec3* out, float searchRadius) const {
  glm::vec3 q;
  if (!Locate(p, searchRadius, &q)) return false;
  if (out) *out = q;
  return true;
}

NavPath NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to) const {
  NavPath path;
  glm::vec3 a{0}, b{0};
  // The mesh's longer side as search radius, so ends that lie off the mesh are pulled on to it
  // instead of failing the path at once.
  const float reach = glm::max(boundsMax_.x - boundsMin_.x, boundsMax_.z - boundsMin_.z);
  NavPolyRef startRef = Locate(from, reach, &a);
  NavPolyRef endRef = Locate(to, reach, &b);
  if (!startRef || !endRef) return path;
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  float sa[3], sb[3];
  ToDetour(a, sa);
  ToDetour(b, sb);
  dtStatus st = query_->findPath(startRef, endRef, sa, sb, filter_.get(), polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return path;
  // The status bit covers a destination that cannot be reached; comparing the last polygon also
  // catches a path cut off by the array size.
  bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
  if (partial) {
    // Walk to the point of the last reached polygon nearest the destination.
    float closest[3];
    if (dtStatusFailed(query_->closestPointOnPoly(polys[npolys - 1], sb, closest, nullptr))) return path;
    // The new end lies in the last polygon of the corridor, so the straight path below ends where
    // the corridor does.
    rcVcopy(sb, closest);
  }
  float corners[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef refs[kMaxCorners];
  int ncorners = 0;
  if (dtStatusFailed(query_->findStraightPath(sa, sb, polys, npolys, corners, flags, refs, &ncorners, kMaxCorners)))
    return path;
  // The first corner is the start as placed on the mesh, not the first turn.
  for (int i = 0; i < ncorners; ++i) path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
  path.status = partial ? NavPath::Status::Partial : NavPath::Status::Complete;
  return path;
}

// True when the straight way is clear, and then hit is not written. A start with no mesh nearby
// counts as blocked, with hit at from. The end is not moved on to the mesh, so a target beyond the
// edge is blocked at that edge.
bool NavMesh::Raycast(const glm::vec3& from, const glm::vec3& to, glm::vec3* hit) const {
  glm::vec3 a;
  NavPolyRef startRef = Locate(from, 0.5f, &a);
  if (!startRef) {
    if (hit) *hit = from;
    return false;
  }
  float sa[3], sb[3], normal[3], t = 0;
  ToDetour(a, sa);
  ToDetour(to, sb);
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  if (dtStatusFailed(query_->raycast(startRef, sa, sb, filter_.get(), &t, normal, polys, &npolys, kMaxPathPolys))) {
    if (hit) *hit = a;
    return false;
  }
  if (t >= 1.0f) return true;  // Detour says FLT_MAX when nothing is hit
  // t is the fraction of the way covered: going from x = 0 to x = 8 with t = 0.25 puts the hit at
  // x = 2. The height stays that of the start.
  if (hit) *hit = a + (glm::vec3(to.x, a.y, to.z) - a) * t;
  return false;
}

namespace {

// Which sides of a convex outline's edges p lies on (inside is one side of
// every edge), and with `invLength` the distance to the nearest edge's line.
struct EdgeSides {
  bool left = false, right = false;
  float nearest = INFINITY;
};
// Starts with the closing edge, from the last point to the first. The cross product is the
// distance to the edge's line times the edge's length. For the unit square, (0.5, 0.25) is left of
// all edges; (2, 0.5) is left of the bottom edge but right of the x = 1 edge, so both flags are
// set and it is outside.
inline EdgeSides SidesOf(const glm::vec2* pts, const float* invLength, uint32_t n, glm::vec2 p) {
  EdgeSides s;
  for (uint32_t k = 0, j = n - 1; k < n; j = k++) {
    glm::vec2 e = pts[k] - pts[j];
    glm::vec2 d = p - pts[j];
    float c = e.x * d.y - e.y * d.x;
    s.left |= c > 0;
    s.right |= c < 0;
    if (invLength) s.nearest = std::min(s.nearest, std::abs(c) * invLength[j]);
  }
  return s;
}

}  // namespace

// Uses only the index part of ref, and 0 decodes to polygon 0, so a caller has to rule out a
// failed Locate first. Points on the outline count as inside, because a zero cross product sets
// neither flag.
bool NavMesh::PolygonContains(NavPolyRef ref, glm::vec2 p) const {
  uint32_t i = nav_->decodePolyIdPoly(ref);
  if (i + 1 >= polyStart_.size()) return false;
  // Detour's polygons are convex.
  const EdgeSides s = SidesOf(polyPoints_.data() + polyStart_[i], nullptr, polyStart_[i + 1] - polyStart_[i], p);
  return !(s.left && s.right);
}

// Radius of a disc round p that stays within the polygon, or -1 when p is outside. Moves that end
// in the disc can skip PolygonContains. A nearest edge at 0.5 gives 0.4995 - 0.0001 = 0.4994.
float NavMesh::InsideClearance(NavPolyRef ref, glm::vec2 p) const {
  uint32_t i = nav_->decodePolyIdPoly(ref);
  if (i + 1 >= polyStart_.size()) return -1;
  // Edge k - 1 -> k, as the containment test walks it; its length is stored with its start.
  const EdgeSides s = SidesOf(polyPoints_.data() + polyStart_[i], edgeInvLength_.data() + polyStart_[i],
                              polyStart_[i + 1] - polyStart_[i], p);
  if (s.left && s.right) return -1;
  // Well clear of rounding in the containment test, which sees the same edges.
  return std::max(0.0f, s.nearest * 0.999f - 1e-4f);
}

// Expects from to lie in ref and returns the polygon the move ends in. It tries the cheap cases in
// turn: the end in the same polygon, in a direct neighbour, or only beyond walls, where it slides.
// Detour handles the rest. The cheap cases take their height from to.y, not from the mesh;
// HeightAt gives the mesh height.
NavPolyRef NavMesh::MoveAlong(NavPolyRef ref, const glm::vec3& from, const glm::vec3& to, glm::vec3* out) const {
  const glm::vec2 end(to.x, to.z);
  const uint32_t i = nav_->decodePolyIdPoly(ref);
  if (i + 1 < polyStart_.size()) {
    // Which edges the end is beyond: only walls means it pushes against
    // them, and the nearest point of the polygon is where it slides to.
    const glm::vec2* pts = polyPoints_.data() + polyStart_[i];
    const uint8_t* walls = wallEdge_.data() + polyStart_[i];
    const uint32_t n = polyStart_[i + 1] - polyStart_[i];
    const float wind = winding_[i];
    bool pastWall = false, pastPortal = false;
    for (uint32_t k = 0; k < n; ++k) {
      glm::vec2 a = pts[k], e = pts[(k + 1) % n] - a, d = end - a;
      // Negative means beyond this edge's line. One end point can be past several lines at once,
      // so both flags may be set.
      if ((e.x * d.y - e.y * d.x) * wind < 0) (walls[k] ? pastWall : pastPortal) = true;
    }
    if (!pastWall && !pastPortal) {
      *out = to;
      return ref;
    }
    // Only direct neighbours are tried. An end farther away falls through to Detour.
    for (uint32_t k = neighbourStart_[i]; k < neighbourStart_[i + 1] && pastPortal; ++k)
      if (PolygonContains(neighbours_[k], end)) {
        *out = to;
        return neighbours_[k];
      }
    if (!pastPortal) {
      glm::vec2 best = end;
      float bestDist2 = INFINITY;
      for (uint32_t k = 0; k < n; ++k) {
        glm::vec2 a = pts[k], e = pts[(k + 1) % n] - a;
        // Nearest point on the edge, held between its corners: for the edge (0,0) to (4,0) and an
        // end at (3,-1), t = 12 / 16 = 0.75 and the slide stops at (3,0). The lower bound on the
        // divisor keeps an edge without length from dividing by zero.
        float t = glm::clamp(glm::dot(end - a, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
        glm::vec2 q = a + e * t;
        float d2 = glm::dot(end - q, end - q);
        if (d2 < bestDist2) {
          bestDist2 = d2;
          best = q;
        }
      }
      // Beyond a wall's line is not always through the wall: round a corner
      // the nearest point is where it stands, and Detour finds the way on.
      if (glm::distance(best, glm::vec2(from.x, from.z)) > 1e-4f) {
        *out = glm::vec3(best.x, to.y, best.y);
        return ref;
      }
    }
  }
  float sa[3], sb[3], res[3];
  ToDetour(from, sa);
  ToDetour(to, sb);
  dtPolyRef visited[16];
  int nvisited = 0;
  // On failure the agent stays where it was and keeps its polygon, so the returned ref still
  // matches out.
  if (dtStatusFailed(query_->moveAlongSurface(ref, sa, sb, filter_.get(), res, visited, &nvisited, 16)) ||
      nvisited == 0) {
    *out = from;
    return ref;
  }
  *out = glm::vec3(res[0], res[1], res[2]);
  // Detour lists the polygons from ref onwards, so the last entry is where the move ended.
  return visited[nvisited - 1];
}

// Writes to away the ground direction from the nearest wall towards p. If the query fails or the
// normal has no length on the ground, away is zero and the result is maxRadius.
float NavMesh::DistanceToWall(NavPolyRef ref, const glm::vec3& p, float maxRadius, glm::vec2* away) const {
  float pos[3], hitPos[3], normal[3] = {0, 0, 0}, dist = maxRadius;
  ToDetour(p, pos);
  *away = glm::vec2(0);
  if (dtStatusFailed(query_->findDistanceToWall(ref, pos, maxRadius, filter_.get(), &dist, hitPos, normal)))
    return maxRadius;
  // Dropping the height component can shorten the normal, so it is scaled back to length 1 below.
  glm::vec2 n(normal[0], normal[2]);
  const float len2 = glm::dot(n, n);
  if (len2 < 1e-12f) return maxRadius;
  *away = n / std::sqrt(len2);
  return std::min(dist, maxRadius);
}

float NavMesh::HeightAt(NavPolyRef ref, const glm::vec3& p) const {
  float pos[3], h = p.y;
  ToDetour(p, pos);
  // The query fails when p is not above or below ref, and p then keeps its own height.
  if (dtStatusFailed(query_->getPolyHeight(ref, pos, &h))) return p.y;
  return h;
}

}  // namespace mamori
