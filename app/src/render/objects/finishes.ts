// Colours and finishes of the stage's structures and furniture.
export const TRUSS_METAL = 0xb7bcc4;
export const TRUSS_FINISH = { roughness: 0.32, metalness: 0.75 };
export const TRUSS_SECTION = 0.29;
export const CLOTH = 0xd8d4cc;
export const WIRE_FRAME = 0x55555c;
