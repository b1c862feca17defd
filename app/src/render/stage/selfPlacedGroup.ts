import * as THREE from "three";

// The beams and lens halos of every light, in world space. Each beam works out its own world
// matrix when its head places it (it needs it then, for its model uniform); a halo is only
// data for its instanced draw, read by position. The scene's walk of matrices each frame
// passes this group by: at 300 lights its thousands of children were a third of that walk.
// The group itself stays where it was made, at the origin.
export class SelfPlacedGroup extends THREE.Group {
  override updateMatrixWorld(): void {}
}
