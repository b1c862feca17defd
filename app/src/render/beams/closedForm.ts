// A beam's light along a view ray in closed form: the haze is taken as even along the ray
// and the lens as a point light with the beam's fall-off, 1 / (1 + c·d²) at distance d from
// the cone's apex (c = 40·a², a the cone's slope), which integrates to an arctangent
// difference over the ray's distance to the apex. The cone's soft edge, the gobo, the haze's
// pattern and the scattering's phase are taken once, at one point of the ray inside the cone,
// as factors. The GLSL below and the functions here compute the same.

export type Vec3 = readonly [number, number, number];

const dot = (a: Vec3, b: Vec3) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];

// ∫ dt / (1 + c·|e + wd·t|²) over [tA, tB], with e the ray's start from the apex and wd its
// step, both in metres.
export function pointLightIntegral(e: Vec3, wd: Vec3, c: number, tA: number, tB: number): number {
  const l2 = Math.max(dot(wd, wd), 1e-12);
  const t0 = -dot(e, wd) / l2;
  const h2 = Math.max(0, dot(e, e) - l2 * t0 * t0);
  const a = 1 + c * h2;
  const k = Math.sqrt((c * l2) / a);
  return (Math.atan((tB - t0) * k) - Math.atan((tA - t0) * k)) / Math.sqrt(a * c * l2);
}

// Where along [tA, tB] the factors are taken: halfway between the middle of the chord (where
// the cone's edge fades least) and the point nearest the apex (where most light is).
export function factorPoint(e: Vec3, wd: Vec3, tA: number, tB: number): number {
  const t0 = -dot(e, wd) / Math.max(dot(wd, wd), 1e-12);
  return 0.5 * (0.5 * (tA + tB) + Math.min(tB, Math.max(tA, t0)));
}

// The cone's soft edge over the chord: its mean at three points, about the factor point,
// spread over the chord as three-point Gauss-Legendre nodes are.
export function edgeFactor(edge: (p: Vec3) => number, at: (t: number) => Vec3, e: Vec3, wd: Vec3, tA: number, tB: number): number {
  const m = factorPoint(e, wd, tA, tB);
  const h = 0.77459667 * 0.5 * (tB - tA);
  const lo = Math.max(tA, m - h);
  const hi = Math.min(tB, m + h);
  return (5 * edge(at(lo)) + 8 * edge(at(m)) + 5 * edge(at(hi))) / 18;
}

export const CLOSED_FORM_GLSL = /* glsl */ `
float pointLightIntegral(vec3 e, vec3 wd, float c, float tA, float tB) {
  float l2 = max(dot(wd, wd), 1e-12);
  float t0 = -dot(e, wd) / l2;
  float h2 = max(0.0, dot(e, e) - l2 * t0 * t0);
  float a = 1.0 + c * h2;
  float k = sqrt(c * l2 / a);
  return (atan((tB - t0) * k) - atan((tA - t0) * k)) / sqrt(a * c * l2);
}

float factorPoint(vec3 e, vec3 wd, float tA, float tB) {
  float t0 = -dot(e, wd) / max(dot(wd, wd), 1e-12);
  return 0.5 * (0.5 * (tA + tB) + clamp(t0, tA, tB));
}
`;
