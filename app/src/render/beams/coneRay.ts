import { CLOSED_FORM_GLSL } from "./closedForm";

// A view ray through a beam's cone, in the cone's own frame (the unit cone x² + z² <= y², its
// apex at the origin, up to y = 1): where the ray is inside the lit part of it, how much of
// the soft edge it meets, and its light in closed form. Shared by the marched beam and the
// instanced closed-form beams; comes after the haze's GLSL.

export const CONE_RAY_GLSL = /* glsl */ `
${CLOSED_FORM_GLSL}
uniform sampler2D uDepth;
uniform vec2 uDepthTexel;
uniform float uDepthOn;
uniform float uCameraNear;
uniform float uCameraFar;

// The part [tA, tB] of the ray ro + rd·t, up to the face it was drawn for at faceDist, inside
// the cone between the lens plane y0 and the beam's end, cut at the scene's depth (viewZ: the
// face's distance along the view). False when the ray misses it.
bool coneSpan(vec3 ro, vec3 rd, float faceDist, float y0, float viewZ, out float tA, out float tB) {
  tA = 0.0;
  tB = faceDist;
  // The slab between the lens plane and the beam's end.
  if (abs(rd.y) < 1e-6) {
    if (ro.y < y0 || ro.y > 1.0) return false;
  } else {
    float t0 = (y0 - ro.y) / rd.y;
    float t1 = (1.0 - ro.y) / rd.y;
    tA = max(tA, min(t0, t1));
    tB = min(tB, max(t0, t1));
  }
  float qa = rd.x * rd.x + rd.z * rd.z - rd.y * rd.y;
  float qb = 2.0 * (ro.x * rd.x + ro.z * rd.z - ro.y * rd.y);
  float qc = ro.x * ro.x + ro.z * ro.z - ro.y * ro.y;
  float disc = qb * qb - 4.0 * qa * qc;
  if (qa > 1e-6 && disc > 0.0) {
    float s = sqrt(disc);
    tA = max(tA, (-qb - s) / (2.0 * qa));
    tB = min(tB, (-qb + s) / (2.0 * qa));
  }
  if (uDepthOn > 0.5) {
    float d = texture2D(uDepth, gl_FragCoord.xy * uDepthTexel).x;
    if (d < 1.0) {
      float z = d * 2.0 - 1.0;
      float sceneZ = (2.0 * uCameraNear * uCameraFar) / (uCameraFar + uCameraNear - z * (uCameraFar - uCameraNear));
      tB = min(tB, faceDist * sceneZ / max(viewZ, 1e-5));
    }
  }
  return tB > tA;
}

// 1 inside the cone, fading to 0 over its outer \`soft\` share.
float beamEdge(vec3 p, float soft) {
  if (p.y <= 0.0) return 0.0;
  return 1.0 - smoothstep(1.0 - soft, 1.0, length(p.xz) / p.y);
}

// The ray's light over [tA, tB] in closed form: the fall-off from the apex integrated exactly
// (slope: the cone's width over its length), the soft edge at three points, the haze and its
// phase at one. w0, wd: the ray's start and step in the world; at: where the factors were
// taken, in the cone's frame (a gobo is read there).
float closedBeamLight(vec3 ro, vec3 rd, float tA, float tB, vec3 w0, vec3 wd, vec3 apex, float slope, float soft, out vec3 at) {
  vec3 e = w0 - apex;
  float m = factorPoint(e, wd, tA, tB);
  float h = 0.38729833 * (tB - tA);
  at = ro + rd * m;
  float edge = (5.0 * beamEdge(ro + rd * max(tA, m - h), soft) + 8.0 * beamEdge(at, soft) + 5.0 * beamEdge(ro + rd * min(tB, m + h), soft)) / 18.0;
  vec3 w = w0 + wd * m;
  float phase = hazePhase(dot(normalize(w - apex), normalize(cameraPosition - w)));
  return pointLightIntegral(e, wd, 40.0 * slope * slope, tA, tB) * edge * hazeDensityOnce(w) * phase;
}
`;
