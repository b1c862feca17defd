// Lights on trusses: the nearest truss to a point, hanging a light on one, and sliding a
// light along the beam it hangs from.
import { resolveAttachments, TRUSS_MOUNTS } from "./attachments";
import { r4, rTurn, sameVec, toLocal, turnOf } from "../frames";
import { trussGeometry } from "./objectGeometry";
import { replaceFixture } from "./surfaces";
import type { ShowDocument, ShowFixture, ShowObject, Vec3 } from "../showDocument";

export type TrussMount = "under" | "on-top";

// The point in the truss's own axes: u along the beam from its centre, v across.
export function trussLocal(truss: ShowObject, x: number, z: number): [number, number] {
  return toLocal(truss.position[0], truss.position[2], turnOf(truss), x, z);
}

// The visible truss nearest the point, measured to its usable beam.
export function nearestTruss(objects: readonly ShowObject[], x: number, z: number): ShowObject | null {
  let best: ShowObject | null = null;
  let bestDistance = Infinity;
  for (const o of objects) {
    if (o.kind !== "truss" || o.hidden) continue;
    const geometry = trussGeometry(o)!;
    const [u, v] = trussLocal(o, x, z);
    const distance = Math.hypot(Math.max(0, Math.abs(u) - geometry.halfLength), v);
    if (distance < bestDistance) {
      best = o;
      bestDistance = distance;
    }
  }
  return best;
}

// The truss a fixture hangs under or stands on, when it does.
export function trussOf(show: ShowDocument, fixture: ShowFixture): ShowObject | null {
  if (!fixture.attach || !TRUSS_MOUNTS.has(fixture.attach.mount)) return null;
  const carrier = show.objects?.find((o) => o.id === fixture.attach!.to);
  return carrier && carrier.kind === "truss" ? carrier : null;
}

// Hangs a fixture under (or stands it on) the given truss, else the one nearest it.
export function attachToTruss(show: ShowDocument, fixtureId: string, mount: TrussMount, trussId?: string): ShowDocument {
  const fixture = show.fixtures.find((f) => f.id === fixtureId);
  if (!fixture) return show;
  const objects = show.objects ?? [];
  const given = trussId === undefined ? undefined : objects.find((o) => o.id === trussId && o.kind === "truss");
  const truss = given ?? nearestTruss(objects, fixture.position[0], fixture.position[2]);
  if (!truss) return show;
  return resolveAttachments(replaceFixture(show, hungOn(truss, fixture, mount)));
}

// The fixture attached to the truss at the point of the beam nearest it; not yet resolved.
export function hungOn(truss: ShowObject, fixture: ShowFixture, mount: TrussMount): ShowFixture {
  const [u] = trussLocal(truss, fixture.position[0], fixture.position[2]);
  return {
    ...fixture,
    attach: { to: truss.id, mount, t: r4(u), turn: rTurn(turnOf(fixture) - turnOf(truss)) },
    placement: mount === "under" ? "hanging" : "truss-top",
  };
}

// The fixture slid along its truss to the point of the beam nearest the position, turned
// relative to the truss; the same fixture when that changes nothing. Not yet resolved.
export function slidAlong(truss: ShowObject, fixture: ShowFixture, position: Vec3, rotation: Vec3): ShowFixture {
  const [u] = trussLocal(truss, position[0], position[2]);
  const attach = { ...fixture.attach!, t: r4(u), turn: rTurn(rotation[1] - turnOf(truss)) };
  const tilt: Vec3 = [rotation[0], fixture.rotation[1], rotation[2]];
  if (attach.t === fixture.attach!.t && attach.turn === fixture.attach!.turn && sameVec(tilt, fixture.rotation)) return fixture;
  return { ...fixture, attach, rotation: tilt };
}

// Slides a fixture along the truss it is on to the point nearest the new position.
export function moveOnTruss(show: ShowDocument, fixtureId: string, position: Vec3, rotation: Vec3): ShowDocument {
  const fixture = show.fixtures.find((f) => f.id === fixtureId);
  const truss = fixture ? trussOf(show, fixture) : null;
  if (!fixture || !truss) return show;
  const slid = slidAlong(truss, fixture, position, rotation);
  return slid === fixture ? show : resolveAttachments(replaceFixture(show, slid));
}
