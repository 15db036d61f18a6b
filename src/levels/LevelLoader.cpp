/*
 * Fills an emptied world from a level entry and its map: tiles, buildings, target houses, enter
 * points and portal places. Map objects are handled in one pass in map order, and a second pass
 * puts portals on the collected places when the level's goal asks for them. The navigation grid is
 * baked last, from the finished world. Level entry, map and grid may each be null, and the steps
 * that need them are then skipped; only the world is required.
 */
#include "levels/LevelLoader.h"

#include <algorithm>
#include <memory>

#include "ai/BuildingObstacleEntity.h"
#include "ai/NavGridManager.h"
#include "ai/PortalEntity.h"
#include "ai/TargetHouseEntity.h"
#include "core/Errors.h"
#include "core/GameConfig.h"
#include "core/RealSize.h"
#include "data/LevelEntry.h"
#include "data/LevelMapDataSO.h"
#include "data/SpriteEntry.h"
#include "data/SpriteRegistrySO.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
// Buildings the editor dropped onto the bottom strip sit behind the HUD; they move up
// to where the player can see and reach them.
constexpr float kBottomStripY = 0.14f;
// Map positions are fractions, and this is the Y that every lifted building gets, whatever its
// height within the strip was.
constexpr float kBottomStripLift = 0.21f;
constexpr float kBottomStripMinX = 0.14f;
constexpr float kBottomStripMaxX = 0.86f;
// Raw texture sizes are divided by this to give dp: 300 raw units become 200 dp.
constexpr double kRawPerDp = 1.5;

void CopyLook(BaseModel& entity, const MapObjectEntry& obj) {
    entity.RotationDeg = obj.rotation;
    entity.FlipX = obj.flipX;
    entity.FlipY = obj.flipY;
}

// A positive raw size wins over the object's own dp size, and each axis chooses for itself, so a
// tile may take its width from one and its height from the other.
void AddTile(WorldModel& world, const MapObjectEntry& obj) {
    BackgroundTileModel tile;
    tile.X = obj.normX;
    tile.Y = obj.normY;
    float width = obj.rawWidth > 0 ? static_cast<float>(obj.rawWidth / kRawPerDp) : static_cast<float>(obj.WidthDp());
    float height =
        obj.rawHeight > 0 ? static_cast<float>(obj.rawHeight / kRawPerDp) : static_cast<float>(obj.HeightDp());
    // Caps the tile at the view's size in dp: a view 1080 wide with a scale of 3 allows at most
    // 360 dp. The axes are capped separately, so the proportions can change. The check on the
    // scale also prevents a division by zero.
    const float msm = GameConfig::Msm();
    if (msm > 0.f) {
        width = std::min(width, GameConfig::ViewWidth() / msm);
        height = std::min(height, GameConfig::ViewHeight() / msm);
    }
    tile.WidthDp = width;
    tile.HeightDp = height;
    tile.RotationDeg = obj.rotation;
    tile.ResourceKey = obj.textureName;
    tile.RepeatTexture = obj.repeatTexture;
    tile.FlipX = obj.flipX;
    tile.FlipY = obj.flipY;
    tile.CanWalkThrough = obj.canWalkThrough;
    tile.RealSize = RealSizeManager::Get(obj.textureName);
    world.BackgroundTiles.push_back(std::move(tile));
}
}  // namespace

LevelLoader::LevelLoader(const SpriteRegistrySO* spriteRegistry) : _spriteRegistry(spriteRegistry) {}

// Fallback counts by sprite key, built once on the first call and shared afterwards. The
// transparent comparator lets a string_view be looked up without making a string.
const std::map<std::string, int32_t, std::less<>>& LevelLoader::DefaultDamageStateCounts() {
    static const std::map<std::string, int32_t, std::less<>> table = [] {
        std::map<std::string, int32_t, std::less<>> t;
        for (const char* k : {"a_city_house_small", "a_fence", "a_poor_house", "a_poor_house_big", "a_tent_big",
                              "a_tent_small", "a_trade_house_big", "a_trade_house_small", "ch_f_warehouse", "h_fence",
                              "h_house1", "h_house2", "h_house3", "h_house_k1"})
            t.emplace(k, 2);
        for (const char* k : {"a_city_house_big", "h_house_k2", "h_house_k3", "h_house_k4", "h_house_k5"})
            t.emplace(k, 3);
        for (const char* k : {"a_palace", "a_palace_wall", "a_palace_wall2", "a_tower", "a_wall_1", "a_wall_2",
                              "a_wall_3", "h_wall", "h_wall_diag"})
            t.emplace(k, 4);
        for (const char* k : {"h_tower1", "h_tower2", "h_tower3"}) t.emplace(k, 5);
        return t;
    }();
    return table;
}

// The registry's count is used only when it is above 1; otherwise the built-in table decides, and
// a key in neither has a single state. An "h_wall" registered with 1 state therefore still gets 4
// from the table.
int32_t LevelLoader::ResolveDamageStateCount(std::string_view spriteKey, const SpriteRegistrySO* spriteRegistry) {
    if (spriteKey.empty()) return 1;
    if (spriteRegistry) {
        const auto entry = spriteRegistry->GetEntry(spriteKey);
        if (entry && entry->DamageStateCount() > 1) return entry->DamageStateCount();
    }
    const auto& table = DefaultDamageStateCounts();
    const auto it = table.find(spriteKey);
    return it != table.end() ? it->second : 1;
}

int32_t LevelLoader::ResolveDamageStateCount(std::string_view spriteKey) const {
    return ResolveDamageStateCount(spriteKey, _spriteRegistry);
}

void LevelLoader::LoadLevelIntoWorld(WorldModel* world, const LevelEntry* levelInfo, const LevelMapDataSO* mapData,
                                     GameMode mode, const PassiveSkillCalculator* calc,
                                     NavGridManager* navGrid) const {
    if (!world) throw ArgumentNullError("world");
    // Has to come before any write below, since it clears the world that the rest of this method
    // fills.
    world->Reset();
    if (levelInfo)
        world->LevelId = levelInfo->levelId;
    else if (mapData)
        world->LevelId = mapData->levelId;
    else
        world->LevelId = "h_1";
    // The world keeps this pointer, not a copy, so the level entry must outlive its use there.
    world->LevelInfo = levelInfo;
    world->GameMode = mode;

    if (mapData) {
        // Enter points and portal places are numbered separately: a map listing enter, portal,
        // enter gives enter points 0 and 1 and portal place 0.
        int32_t enterIndex = 0;
        int32_t portalPlaceIndex = 0;
        for (const MapObjectEntry& obj : mapData->objects) {
            switch (static_cast<MapObjectConfigType>(obj.objectType)) {
                case MapObjectConfigType::BackgroundTile:
                    AddTile(*world, obj);
                    break;
                case MapObjectConfigType::Building: {
                    auto building = std::make_shared<BuildingObstacleEntity>(
                        obj.textureName, static_cast<float>(obj.WidthDp()), static_cast<float>(obj.HeightDp()),
                        obj.animCycle, static_cast<int32_t>(obj.animIndex), ResolveDamageStateCount(obj.textureName));
                    building->Id = world->AllocateEntityId();
                    building->X = obj.normX;
                    // All three bounds are strict. A building at (0.5, 0.10) moves up to Y 0.21,
                    // while one at (0.05, 0.10) lies outside the X range and stays. X never
                    // changes, and target houses are not moved at all.
                    const bool inBottomStrip =
                        obj.normY < kBottomStripY && obj.normX > kBottomStripMinX && obj.normX < kBottomStripMaxX;
                    building->Y = inBottomStrip ? kBottomStripLift : obj.normY;
                    CopyLook(*building, obj);
                    world->Buildings.push_back(building);
                    // Called last, once the id, position and look are set and the world's list
                    // holds the building, so the hook sees a complete entity.
                    building->OnAddedToWorld(world);
                    break;
                }
                case MapObjectConfigType::TargetHouse: {
                    auto house = std::make_shared<TargetHouseEntity>(
                        obj.textureName, static_cast<float>(obj.WidthDp()), static_cast<float>(obj.HeightDp()), calc,
                        ResolveDamageStateCount(obj.textureName));
                    house->Id = world->AllocateEntityId();
                    house->X = obj.normX;
                    house->Y = obj.normY;
                    CopyLook(*house, obj);
                    world->TargetHouses.push_back(house);
                    house->OnAddedToWorld(world);
                    break;
                }
                case MapObjectConfigType::MonsterEnterPoint:
                    world->EnterPoints.push_back(MapPointMarker{enterIndex++, obj.normX, obj.normY, true, 0});
                    break;
                case MapObjectConfigType::PossiblePortal:
                    world->PossiblePortals.push_back(MapPointMarker{portalPlaceIndex++, obj.normX, obj.normY, true, 0});
                    break;
                // Object types without a case here are skipped silently, and loading goes on.
                default:
                    break;
            }
        }
    }

    if (levelInfo && levelInfo->goalType == static_cast<int32_t>(LevelGoalType::Portals)) {
        // Runs after the object loop because the places must all be known. Each place gets a
        // portal, and the loop goes by reference so that the portal's id is stored in the world's
        // own marker.
        for (MapPointMarker& place : world->PossiblePortals) {
            auto portal = std::make_shared<PortalEntity>(place.X, place.Y,
                                                         static_cast<LevelBiomeType>(levelInfo->biomeType), calc,
                                                         place.Index);
            portal->Id = world->AllocateEntityId();
            place.OccupiedByEntityId = portal->Id;
            // Portals join the same list as ordinary buildings, so code that walks Buildings meets
            // both.
            world->Buildings.push_back(portal);
            portal->OnAddedToWorld(world);
        }
    }

    // Baking any earlier would miss the portals added just above.
    if (navGrid) navGrid->BakeGrid(world);
    world->MarkDrawListStale();
}

}  // namespace gv
