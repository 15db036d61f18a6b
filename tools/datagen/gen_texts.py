#!/usr/bin/env python3
"""Writes the six localisation tables and the help topics under
resources/RawData from the text tables next to this script.

Run by hand from the repository root after editing a table:
    python3 tools/datagen/gen_texts.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from texts_ui import UI  # noqa: E402
from texts_world import HELP, ORB_WARNING, SPELLS, WORLD  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "RawData")
LOCALES = ["en", "ru", "de", "fr", "it", "zh"]

# Pictures of the help pages; the orb warning keeps its own. The rune pages picture the circle,
# the chevron and the infinity sign, the runes the skills dialog and the battle HUD show.
# Every picture is a whole scene on its own rounded panel, so none is laid on the gesture
# backdrop: the backdrop's frame showed half hidden under the scene's panel.
HELP_IMAGES = {1: "help_sling", 2: "help_towers", 3: "help_mana", 4: "help_second_spell", 5: "help_schools",
               6: "help_rune_1", 7: "help_rune_2", 8: "help_rune_3", 9: "help_world_map", 10: "help_portals",
               11: "help_all_lands", 12: "help_rune_mana", 13: "help_liches", 14: "help_skills"}


def main():
    table = {}
    for part in (UI, WORLD, SPELLS):
        for key, texts in part.items():
            if key in table:
                sys.exit(f"key defined twice: {key}")
            table[key] = texts
    topics = []
    for tid, (title, desc) in sorted(HELP.items()):
        table[f"s_help{tid}_title"] = title
        table[f"s_help{tid}_desc"] = desc
        topics.append({"id": tid, "topicKey": f"s_help{tid}_title", "descKey": f"s_help{tid}_desc",
                       "imgName": HELP_IMAGES[tid], "imgSizeMultiplier": 1.0, "useBg": False})
    table["s_help_orbs_warning"], table["s_help15_desc"] = ORB_WARNING
    topics.append({"id": 15, "topicKey": "s_help_orbs_warning", "descKey": "s_help15_desc", "imgName": "orb_bg",
                   "imgSizeMultiplier": 1.5, "useBg": False})

    for key, texts in table.items():
        if len(texts) != len(LOCALES) or any(not t for t in texts):
            sys.exit(f"{key}: needs {len(LOCALES)} texts")
    for i, code in enumerate(LOCALES):
        entries = [{"key": k, "value": table[k][i]} for k in sorted(table)]
        with open(os.path.join(ROOT, "Localization", code + ".json"), "w", encoding="utf-8") as f:
            json.dump({"locale": code, "entries": entries}, f, ensure_ascii=False, indent=2)
            f.write("\n")
    with open(os.path.join(ROOT, "help_topics.json"), "w", encoding="utf-8") as f:
        json.dump({"topics": topics}, f, ensure_ascii=False, indent=2)
        f.write("\n")
    print(f"{len(table)} keys in {len(LOCALES)} languages, {len(topics)} help topics")


if __name__ == "__main__":
    main()
