/*
 * Maps a rune name to its ultimate slot by exact, case-sensitive comparison, so "Ulti1" gives
 * None.
 */
#include "data/GestureTemplateEntry.h"

namespace gv {

SpellSlotType GestureTemplateEntry::ResolveSlot(std::string_view templateName) {
    if (templateName == "ulti1") return SpellSlotType::Ultimate1;
    if (templateName == "ulti2") return SpellSlotType::Ultimate2;
    if (templateName == "ulti3") return SpellSlotType::Ultimate3;
    return SpellSlotType::None;
}

}  // namespace gv
