// Rows of spots for lights: along the back wall, on the back line behind a booth, and along a
// truss beam. These are the row layouts Describe's plans use; they live here until Describe's
// own layout helper lands, which should then take their place.
import { r2, toWorld, turnOf } from "../../show/frames";
import { trussGeometry } from "../../show/objectGeometry";
import type { ShowObject } from "../../show/showDocument";
import { BACK_WALL_Z, type RoomBox } from "../../show/space";

export interface Spot {
  x: number;
  z: number;
  turn: number;
  // Where the spot lies along its row, left to right (on a truss: along the beam).
  along: number;
}

const WALL_INSET_M = 0.25;
const BACK_LINE_Z = BACK_WALL_Z + WALL_INSET_M;

// n spots from a to b: one spot in the middle, else evenly from a to b inclusive.
function line(n: number, a: readonly [number, number], b: readonly [number, number], turn: number): Spot[] {
  return Array.from({ length: n }, (_, i) => {
    const f = n === 1 ? 0.5 : i / (n - 1);
    const x = r2(a[0] + (b[0] - a[0]) * f);
    const z = r2(a[1] + (b[1] - a[1]) * f);
    return { x, z, turn, along: x };
  });
}

const maxBackLength = (room: RoomBox): number => 2 * (room.halfWidth - WALL_INSET_M);

/** A row on the back line, centred on `centreX` but kept inside the room. */
export function backLineSpots(n: number, span: number, room: RoomBox, centreX = 0): Spot[] {
  const length = Math.max(0, Math.min(span, maxBackLength(room)));
  const slack = maxBackLength(room) / 2 - length / 2;
  const cx = Math.min(slack, Math.max(-slack, centreX));
  return line(n, [cx - length / 2, BACK_LINE_Z], [cx + length / 2, BACK_LINE_Z], 0);
}

/** A row along a truss beam, centred on the truss, each spot turned like it. */
export function trussSpots(n: number, span: number, truss: ShowObject): Spot[] {
  const half = trussGeometry(truss)?.halfLength ?? 0;
  const length = Math.max(0, Math.min(span, 2 * half));
  const turn = turnOf(truss);
  return line(n, [-length / 2, 0], [length / 2, 0], turn).map((s) => {
    const [x, z] = toWorld(truss.position[0], truss.position[2], turn, s.x, 0);
    return { x: r2(x), z: r2(z), turn, along: s.x };
  });
}
