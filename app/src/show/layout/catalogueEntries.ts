// The entries of the Add Objects dialog: one per Generic booth, speaker and stand model, one
// per other kind, then one per preset; texts in the user's language.
import { translatable, translate } from "../../base/i18n/translate";
import { OBJECT_KINDS, type ObjectCategory } from "../objectKinds";
import { boothsInOrder, modelDisplayName, speakersInOrder, standsInOrder, type SpeakerKind } from "../objectModels";
import type { ParamValue } from "../showDocument";
import { PRESETS } from "./presets";

export interface CatalogueEntry {
  id: string;
  label: string;
  description: string;
  category: ObjectCategory;
  kind: string;
  // Parameters the entry fixes (a model); the rest take the kind's defaults.
  params: Record<string, ParamValue>;
  preset?: string;
}

const SPEAKER_KIND_LABELS: Record<SpeakerKind, string> = {
  column: translatable("Column speaker"),
  top: translatable("Speaker on a stand"),
  sub: translatable("Subwoofer"),
};

const generic = <T extends { manufacturer: string }>(models: readonly T[]) => models.filter((m) => m.manufacturer === "Generic");

export function catalogueEntries(): CatalogueEntry[] {
  const entries: CatalogueEntry[] = [];
  for (const kind of OBJECT_KINDS) {
    const entry = (id: string, label: string, description: string, params: Record<string, ParamValue> = {}) =>
      entries.push({ id, label, description, category: kind.category, kind: kind.id, params });
    switch (kind.id) {
      case "booth":
        for (const m of generic(boothsInOrder())) entry(`booth:${m.id}`, translate(modelDisplayName(m)), translate(m.description), { model: m.id });
        break;
      case "speaker":
        for (const m of generic(speakersInOrder())) {
          entry(`speaker:${m.id}`, translate(modelDisplayName(m)), `${translate(SPEAKER_KIND_LABELS[m.kind])}. ${translate(m.description)}`, { model: m.id });
        }
        break;
      case "stand":
        for (const m of generic(standsInOrder())) entry(`stand:${m.id}`, translate(modelDisplayName(m)), translate(m.description), { model: m.id });
        break;
      default:
        entry(kind.id, translate(kind.label), translate(kind.description));
    }
  }
  for (const preset of PRESETS) {
    const first = preset.parts(preset.count?.default ?? 1)[0];
    entries.push({
      id: `preset:${preset.id}`,
      label: translate(preset.label),
      description: translate(preset.description),
      category: "presets",
      kind: first.kind,
      params: { ...first.params },
      preset: preset.id,
    });
  }
  return entries;
}
