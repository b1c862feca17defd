// Which fixtures and objects leave a room (the editor warns about them when the room
// shrinks), and a floor point kept inside a room.
import { r4, toWorld, turnOf } from "../frames";
import { objectBounds } from "../layout/objectGeometry";
import type { ShowFixture, ShowObject } from "../showDocument";
import { ceilingAt, type RoomBox } from "../space";

const TOLERANCE_M = 1e-6;

const beyondFloor = (room: RoomBox, x: number, z: number): boolean =>
  Math.abs(x) > room.halfWidth + TOLERANCE_M || z < room.backZ - TOLERANCE_M || z > room.frontZ + TOLERANCE_M;

const aboveCeiling = (room: RoomBox, x: number, y: number): boolean => y > ceilingAt(room, x) + TOLERANCE_M;

function objectOutside(o: ShowObject, room: RoomBox): boolean {
  const [x, y, z] = o.position;
  if (beyondFloor(room, x, z)) return true;
  const bounds = objectBounds(o);
  if (!bounds) return aboveCeiling(room, x, y);
  const top = Math.max(0, y) + bounds.height;
  for (const [u, v] of [[-1, -1], [1, -1], [1, 1], [-1, 1]]) {
    const [cx, cz] = toWorld(x, z, turnOf(o), u * bounds.halfW, v * bounds.halfD);
    if (room.leftWall && cx < -room.halfWidth - TOLERANCE_M) return true;
    if (room.rightWall && cx > room.halfWidth + TOLERANCE_M) return true;
    if (room.backWall && cz < room.backZ - TOLERANCE_M) return true;
    if (room.frontWall && cz > room.frontZ + TOLERANCE_M) return true;
    if (aboveCeiling(room, cx, top)) return true;
  }
  return false;
}

export function outsideRoom(fixtures: readonly ShowFixture[], objects: readonly ShowObject[], room: RoomBox): { fixtures: ShowFixture[]; objects: ShowObject[] } {
  return {
    fixtures: fixtures.filter((f) => beyondFloor(room, f.position[0], f.position[2]) || aboveCeiling(room, f.position[0], f.position[1])),
    objects: objects.filter((o) => !o.hidden && objectOutside(o, room)),
  };
}

export function clampToRoom([x, z]: readonly [number, number], room: RoomBox): [number, number] {
  return [r4(Math.min(room.halfWidth, Math.max(-room.halfWidth, x))), r4(Math.min(room.frontZ, Math.max(room.backZ, z)))];
}
