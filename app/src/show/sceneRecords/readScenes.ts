// Reading the stored scenes and the entries of edited, sent or hidden ready-made scenes.
import { cutText } from "./cutText";
import type { ReadyMadeEntry, Scene } from "./records";
import { isPlain, isText, readFade, readLights, readReadyMadeEntries, readSent, type ShowSets } from "./readValues";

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

/** The ready-made scene entries; an edit counts when its lights read or it had none. */
export function readReadyMade(value: unknown, sets: ShowSets): ReadyMadeEntry[] {
  return readReadyMadeEntries<ReadyMadeEntry>(value, (edit) => {
    if (!isPlain(edit) || !Array.isArray(edit.lights)) return undefined;
    const lights = readLights(edit.lights, sets);
    if (lights.length === 0 && edit.lights.length > 0) return undefined;
    return { lights, fadeIn: readFade(edit.fadeIn), fadeOut: readFade(edit.fadeOut) };
  });
}
