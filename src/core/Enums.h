/*
 * Fixes the number and the storage width of each enumeration, so that values can go to JSON and
 * back as integers. Most are plain int32_t lists; EntityPropertyFlags is a 64-bit set with its own
 * operators, and ToInt turns any of them into its number.
 */
#pragma once
// Shared enumerations of the game. Values are stored in save files and snapshots: never renumber.
#include <cstdint>
#include <type_traits>

namespace gv {

enum class MagicSchool : int32_t { None = 0, Fire = 1, Ice = 2, Death = 3, Passive = 4 };
// The ultimates start at 11, so these numbers cannot serve directly as indexes into a six-entry
// table.
enum class SpellSlotType : int32_t { None = 0, Spell1 = 1, Spell2 = 2, Ultimate1 = 11, Ultimate2 = 12, Ultimate3 = 13 };
enum class GameMode : int32_t { Normal = 0, Elemental = 1 };
enum class LevelGoalType : int32_t { Waves = 1, Portals = 2, Challenge = 3 };
enum class LevelBiomeType : int32_t {
    Human = 1, Asia = 2, Volcano = 3, FireChallenge = 4, IceChallenge = 5, DeathChallenge = 6, UltimateChallenge = 7
};
// Fire, Ice and Death have the same numbers as in MagicSchool, but 0 and 4 differ: 4 is Orb here
// and Passive there.
enum class ElementType : int32_t { Neutral = 0, Fire = 1, Ice = 2, Death = 3, Orb = 4 };
enum class BuffType : int32_t { None = 0, Slow = 1, Burn = 2, IceShield = 3, LichPower = 4, DeadLand = 5 };
enum class LichTier : int32_t { Normal = 1, Medium = 2, Boss = 3 };
enum class BossAuraTier : int32_t { None = 0, Aura1 = 1, Aura2 = 2 };
enum class MonsterArchetype : int32_t { None = 0, Simple = 1, Heavy = 2, Fly = 3, Mage = 4, Whisp = 5 };

// The number 4 is not used. Add new actions after 20 so that existing numbers keep their meaning.
enum class PostActionType : int32_t {
    None = 0, ShootHit = 1, CreateBorder = 2, CreateMageShoot = 3, FirePreparedSpell = 5, RemoveShoot = 6,
    AddShoot = 7, KillCreep = 8, CreateIceTower = 9, RemoveBuilding = 10, AddBurn = 11, SpawnLiches = 12,
    EnableLichPowerBuff = 13, KillSummoner = 14, RemoveCreep = 15, AddCreep = 16, DeleteTargetHouse = 17,
    AddBuilding = 18, AddOther = 19, DeleteOther = 20
};

// EnumName uses these numbers, and those of DialogId and GameMode, as array indexes. Keep them
// free of gaps and extend the name arrays along with them.
enum class ScreenId : int32_t { BootIntro = 0, Loading = 1, Home = 2, WorldMap = 3, Challenges = 4, Shop = 5, Options = 6, Combat = 7 };
enum class DialogId : int32_t {
    None = 0, Ok = 1, OkCancel = 2, Skills = 3, LocationDetails = 4, ChallengeDetails = 5, Summary = 6,
    ChallengeSummary = 7, HelpTopic = 8, HelpTopicsList = 9, LockedLevel = 10, NotEnoughOrbs = 11, Pause = 12, Credits = 13
};
enum class RankType : int32_t { RNO = 0, R1_Disciple = 1, R2_Adept = 2, R3_Wizzard = 3, R4_Archimage = 4 };
// 7 is Chinese: it was added after the others and has no named member in older data.
enum class LanguageType : int32_t { System = 1, English = 2, Russian = 3, German = 4, French = 5, Italian = 6, Chinese = 7 };

enum class PassiveSkillType : int32_t {
    ThrowingMastery = 1, FireAndIce = 2, PowerControl = 3, DamageMastery = 4, IceMastery = 5, Architect = 6,
    Necromancer = 7, DarkLord = 8
};
enum class MageShootType : int32_t { Fire = 1, Ice = 2, Death = 3, ChallengeLava = 4, ChallengeIce = 5 };
enum class AnimDirectionType : int32_t { Front = 0, Back = 1, Left = 2, Right = 3 };
enum class AnimPlayMode : int32_t { Static = 0, Loop = 1, Once = 2, FadeOut = 3, Reverse = 4, PingPong = 5 };
enum class WhispState : int32_t { Idle = 0, Moving = 1, Joining = 2, Joined = 3, Attacking = 4 };
enum class MapObjectConfigType : int32_t {
    BackgroundTile = 1, Building = 2, TargetHouse = 3, MonsterEnterPoint = 11, PossiblePortal = 12
};

// Bit set carried by every battle entity.
enum class EntityPropertyFlags : uint64_t {
    None = 0,
    // Each member owns one bit, and the next free one is 17. The ull suffix keeps the shift 64
    // bits wide, which bits above 31 need.
    DrawOnTop = 1ull << 0,
    Fly = 1ull << 1,
    Slowed = 1ull << 2,
    Burning = 1ull << 3,
    IceShielded = 1ull << 4,
    DeadLandBuffed = 1ull << 5,
    IsBoss = 1ull << 6,
    IsPortal = 1ull << 7,
    IsIceTower = 1ull << 8,
    IsTargetHouse = 1ull << 9,
    IsObstacle = 1ull << 10,
    IsLich = 1ull << 11,
    IsWhisp = 1ull << 12,
    Invulnerable = 1ull << 13,
    ImmuneToFire = 1ull << 14,
    ImmuneToIce = 1ull << 15,
    ImmuneToDeath = 1ull << 16,
};

// A scoped enumeration has no built-in bit operators, so they are defined here. Fly | Burning is 2
// | 8 = 10.
constexpr EntityPropertyFlags operator|(EntityPropertyFlags a, EntityPropertyFlags b) {
    return static_cast<EntityPropertyFlags>(static_cast<uint64_t>(a) | static_cast<uint64_t>(b));
}
constexpr EntityPropertyFlags operator&(EntityPropertyFlags a, EntityPropertyFlags b) {
    return static_cast<EntityPropertyFlags>(static_cast<uint64_t>(a) & static_cast<uint64_t>(b));
}
// Also sets the bits that have no member, so use the result as a mask and not as a value to store.
// To clear a flag, write flags &= ~Slowed: 14 becomes 10.
constexpr EntityPropertyFlags operator~(EntityPropertyFlags a) {
    return static_cast<EntityPropertyFlags>(~static_cast<uint64_t>(a));
}
constexpr EntityPropertyFlags& operator|=(EntityPropertyFlags& a, EntityPropertyFlags b) { return a = a | b; }
constexpr EntityPropertyFlags& operator&=(EntityPropertyFlags& a, EntityPropertyFlags b) { return a = a & b; }
// True when at least one bit is shared. With a combined mask this means any and not all: flags Fly
// (2) against Fly | Slowed (6) gives true. Testing for None is false for every value.
constexpr bool HasFlag(EntityPropertyFlags flags, EntityPropertyFlags bit) {
    return (static_cast<uint64_t>(flags) & static_cast<uint64_t>(bit)) != 0;
}

// Integer value of any of the enumerations above (for logs, JSON and arithmetic).
template <class E>
constexpr auto ToInt(E value) {
    // The result type follows the enumeration: uint64_t for EntityPropertyFlags, int32_t for the
    // others.
    return static_cast<std::underlying_type_t<E>>(value);
}

}  // namespace gv
