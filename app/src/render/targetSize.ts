// The size of a target the stage samples. A software renderer (llvmpipe) makes a shader's code
// anew for a texture that turns between a power of two wide or high and not (80-110 ms a draw
// on a busy machine): targets that follow the picture's size never are one, one pixel more
// where they would be.

/** `size`, or the next size up that is not a power of two (1 and 2 become 3). */
export function notPowerOfTwo(size: number): number {
  if (size < 1 || (size & (size - 1)) !== 0) return size;
  return size <= 2 ? 3 : size + 1;
}

/** A target's size for `width` x `height` wanted, neither side a power of two. */
export function sampledSize(width: number, height: number): [number, number] {
  return [notPowerOfTwo(Math.max(1, Math.round(width))), notPowerOfTwo(Math.max(1, Math.round(height)))];
}
