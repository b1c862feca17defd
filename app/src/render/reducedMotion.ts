// The user asked the system for reduced motion: the stage keeps its camera still and its air calm.
export function prefersReducedMotion(): boolean {
  return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches;
}
