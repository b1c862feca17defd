// Carried positions: every item attached to another (a speaker on a sub, a light under a
// truss, an uplight in a totem) is placed from its carrier, so moving a carrier carries what
// is on it. Broken links (a missing, cyclic or unsuitable carrier) are dropped, never thrown at.
import { isSurface, objectBounds, surfaceHalf, trussGeometry, TOTEM } from "./objectGeometry";
import { finite, r4, rTurn, toWorld, turnOf } from "../frames";
import type { AttachRecord, ShowDocument, ShowFixture, ShowObject } from "../showDocument";

// How many carrier levels a chain may reach below the item that started it.
export const MAX_CHAIN = 6;
export const TRUSS_MOUNTS = new Set(["under", "on-top"]);

export interface TopPlace {
  x: number;
  y: number;
  z: number;
  turn: number;
}

// The point `at` of a surface's top (clamped to it), in stage axes, and the turn there.
export function placeOnTop(carrier: ShowObject, at: [number, number] | undefined, turn: number | undefined): TopPlace | null {
  const half = surfaceHalf(carrier);
  const bounds = objectBounds(carrier);
  if (!half || !bounds) return null;
  const u = Math.min(half.halfW, Math.max(-half.halfW, finite(at?.[0])));
  const v = Math.min(half.halfD, Math.max(-half.halfD, finite(at?.[1])));
  const ct = turnOf(carrier);
  const [x, z] = toWorld(carrier.position[0], carrier.position[2], ct, u, v);
  const top = Math.max(0, carrier.position[1]) + bounds.height;
  return { x: r4(x), y: r4(top), z: r4(z), turn: rTurn(ct + finite(turn)) };
}

const detachObject = (o: ShowObject): ShowObject => {
  const { attach: _dropped, ...rest } = o;
  return { ...rest, position: [o.position[0], 0, o.position[2]] };
};

function detachFixture(f: ShowFixture, floor: boolean): ShowFixture {
  const { attach: _dropped, ...rest } = f;
  const out: ShowFixture = { ...rest, position: [f.position[0], 0, f.position[2]] };
  if (floor) out.placement = "floor";
  return out;
}

// The item at (x, y, z) turned by `turn` (rotation x and z given); the same item when that
// is where it is already, so an unchanged document allocates nothing.
function placed<T extends ShowObject | ShowFixture>(item: T, x: number, y: number, z: number, rx: number, turn: number, rz: number): T {
  const p = item.position;
  const r = item.rotation;
  if (p[0] === x && p[1] === y && p[2] === z && r[0] === rx && r[1] === turn && r[2] === rz) return item;
  return { ...item, position: [x, y, z], rotation: [rx, turn, rz] };
}

// The objects with every carried one placed on its carrier (fixtures untouched).
export function resolveObjects(objects: readonly ShowObject[]): ShowObject[] {
  const byId = new Map(objects.map((o) => [o.id, o]));
  const done = new Map<string, ShowObject>();
  const resolve = (o: ShowObject, chain: string[]): ShowObject => {
    const known = done.get(o.id);
    if (known) return known;
    let result = o;
    const attach = o.attach;
    if (attach) {
      const carrierRaw = byId.get(attach.to);
      if (!carrierRaw || chain.includes(attach.to) || chain.length >= MAX_CHAIN || attach.to === o.id) {
        result = detachObject(o);
      } else {
        const carrier = resolve(carrierRaw, [...chain, o.id]);
        const place = isSurface(carrier) ? placeOnTop(carrier, attach.at, attach.turn) : null;
        result = place ? placed(o, place.x, place.y, place.z, o.rotation[0], place.turn, o.rotation[2]) : detachObject(o);
      }
    }
    done.set(o.id, result);
    return result;
  };
  return objects.map((o) => resolve(o, []));
}

function resolveFixture(f: ShowFixture, attach: AttachRecord, carriers: Map<string, ShowObject>): ShowFixture {
  const carrier = carriers.get(attach.to);
  if (TRUSS_MOUNTS.has(attach.mount)) {
    const truss = carrier ? trussGeometry(carrier) : null;
    if (!carrier || !truss) return detachFixture(f, true);
    const t = Math.min(truss.halfLength, Math.max(-truss.halfLength, finite(attach.t)));
    const ct = turnOf(carrier);
    const [x, z] = toWorld(carrier.position[0], carrier.position[2], ct, t, 0);
    const y = attach.mount === "under" ? truss.under : truss.onTop;
    return placed(f, r4(x), r4(y), r4(z), f.rotation[0], rTurn(ct + finite(attach.turn)), f.rotation[2]);
  }
  if (attach.mount === "inside") {
    if (!carrier || carrier.kind !== "totem") return detachFixture(f, false);
    const [x, y, z] = carrier.position;
    return placed(f, x, r4(Math.max(0, y) + TOTEM.base), z, 0, rTurn(turnOf(carrier) + finite(attach.turn)), 0);
  }
  const place = carrier && isSurface(carrier) ? placeOnTop(carrier, attach.at, attach.turn) : null;
  if (!place) return detachFixture(f, false);
  return placed(f, place.x, place.y, place.z, f.rotation[0], place.turn, f.rotation[2]);
}

// The document with every carried item placed on its carrier; the same document when nothing moves.
export function resolveAttachments(show: ShowDocument): ShowDocument {
  const before = show.objects ?? [];
  const objects = before.some((o) => o.attach) ? resolveObjects(before) : before;
  const objectsChanged = objects.some((o, i) => o !== before[i]);
  let fixtures = show.fixtures;
  if (fixtures.some((f) => f.attach)) {
    const carriers = new Map(objects.map((o) => [o.id, o]));
    const next = fixtures.map((f) => (f.attach ? resolveFixture(f, f.attach, carriers) : f));
    if (next.some((f, i) => f !== fixtures[i])) fixtures = next;
  }
  if (!objectsChanged && fixtures === show.fixtures) return show;
  const out: ShowDocument = { ...show, fixtures };
  if (objectsChanged) out.objects = objects;
  return out;
}
