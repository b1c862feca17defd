import { SHOW_VERSION } from "./showDocument";

// Upgrades a parsed show.json of any readable version (8 to 15) to the current version.
// Each step takes an object of its version and returns one of the next; the input is never changed.

export type Upgraded = { ok: true; value: Record<string, unknown> } | { ok: false; error: string };

type Step = (doc: Record<string, unknown>) => Record<string, unknown>;

const versionOnly: Step = (doc) => doc;

// Version 10 renamed looks to scenes; a look's single colour became one light per fixture.
const looksToScenes: Step = (doc) => {
  if (!("looks" in doc)) return doc;
  const { looks, ...rest } = doc;
  return { ...rest, scenes: Array.isArray(looks) ? looks.map(lookToScene) : looks };
};

function lookToScene(look: unknown): unknown {
  if (!isPlainObject(look)) return look;
  const { fixtureIds, intensity, color, aim, ...rest } = look;
  const lights = Array.isArray(fixtureIds)
    ? fixtureIds.map((fixtureId) => ({ fixtureId, intensity, color, strobe: null, point: aim, movement: null }))
    : fixtureIds;
  return { ...rest, lights };
}

// STEPS[n] upgrades version n to n + 1.
const STEPS: Record<number, Step> = {
  8: versionOnly,
  9: looksToScenes,
  10: versionOnly,
  11: versionOnly,
  12: versionOnly,
  13: versionOnly,
  14: versionOnly,
};

export function upgradeShow(parsed: unknown): Upgraded {
  if (!isPlainObject(parsed)) return { ok: false, error: "show.json is damaged" };
  const version = parsed.version;
  if (typeof version !== "number" || !Number.isInteger(version) || version < 1) {
    return { ok: false, error: "show.json has no version: it is damaged or not a lumvik stage" };
  }
  if (version > SHOW_VERSION) {
    return {
      ok: false,
      error: `show.json is from a newer lumvik (stage version ${version}, this one reads up to ${SHOW_VERSION})`,
    };
  }
  let doc: Record<string, unknown> = parsed;
  for (let v = version; v < SHOW_VERSION; v++) {
    const step = STEPS[v];
    if (!step) return { ok: false, error: `show.json is version ${version} and this lumvik can't upgrade it` };
    doc = { ...step(doc), version: v + 1 };
  }
  return { ok: true, value: doc };
}

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}
