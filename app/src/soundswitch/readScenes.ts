// Reading the stored scenes and the entries of edited, sent or hidden ready-made scenes.
import { cutText } from "./cutText";
import type { ReadyMadeEntry, Scene } from "./records";
import { isPlain, isText, readFade, readLights, readSent, withSentAndHidden, type ShowSets } from "./readValues";

/** The scenes of a stored list; entries without a text id, a text name and a list of lights are dropped. */
export function readScenes(value: unknown, sets: ShowSets): Scene[] {
  if (!Array.isArray(value)) return [];
  const out: Scene[] = [];
  for (const v of value) {
    if (!isPlain(v) || !isText(v.id) || !isText(v.name) || !Array.isArray(v.lights)) continue;
    const scene: Scene = {
      id: v.id,
      name: cutText(v.name),
      lights: readLights(v.lights, sets),
      fadeIn: readFade(v.fadeIn),
      fadeOut: readFade(v.fadeOut),
    };
    const sent = readSent(v.sent);
    if (sent) scene.sent = sent;
    out.push(scene);
  }
  return out;
}

/** The ready-made scene entries; the first kept entry of an id wins, and an entry needs an edit, a send or hidden. */
export function readReadyMade(value: unknown, sets: ShowSets): ReadyMadeEntry[] {
  if (!Array.isArray(value)) return [];
  const seen = new Set<string>();
  const out: ReadyMadeEntry[] = [];
  for (const v of value) {
    if (!isPlain(v) || !isText(v.id) || seen.has(v.id)) continue;
    const entry: ReadyMadeEntry = { id: v.id };
    const edit = v.edit;
    if (isPlain(edit) && Array.isArray(edit.lights)) {
      const lights = readLights(edit.lights, sets);
      if (lights.length > 0 || edit.lights.length === 0) {
        entry.edit = { lights, fadeIn: readFade(edit.fadeIn), fadeOut: readFade(edit.fadeOut) };
      }
    }
    withSentAndHidden(entry, v);
    if (!entry.edit && !entry.sent && !entry.hidden) continue;
    seen.add(v.id);
    out.push(entry);
  }
  return out;
}
