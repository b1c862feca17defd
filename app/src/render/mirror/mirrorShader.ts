import * as THREE from "three";

// The mirror term a floor material adds to its indirect specular light: the scene drawn
// upside down below the floor (by the mirror floor), sharp for glossy surfaces and blurred
// for rougher ones, faded out on faces that don't look up or don't lie at floor level.

export interface MirrorUniforms {
  mirrorSharp: THREE.IUniform<THREE.Texture | null>;
  mirrorBlur1: THREE.IUniform<THREE.Texture | null>;
  mirrorBlur2: THREE.IUniform<THREE.Texture | null>;
  mirrorSize: THREE.IUniform<THREE.Vector2>;
  mirrorHeightRow: THREE.IUniform<THREE.Vector4>;
  mirrorOn: THREE.IUniform<number>;
  mirrorDiscard: THREE.IUniform<number>;
}

export function mirrorUniforms(): MirrorUniforms {
  return {
    mirrorSharp: { value: null },
    mirrorBlur1: { value: null },
    mirrorBlur2: { value: null },
    mirrorSize: { value: new THREE.Vector2(1, 1) },
    mirrorHeightRow: { value: new THREE.Vector4(0, 1, 0, 0) },
    mirrorOn: { value: 0 },
    mirrorDiscard: { value: 0 },
  };
}

// Roughness at and above which a surface shows no reflection.
export const MATTE_ROUGHNESS = 0.75;

const declarations = /* glsl */ `
uniform sampler2D mirrorSharp;
uniform sampler2D mirrorBlur1;
uniform sampler2D mirrorBlur2;
uniform vec2 mirrorSize;
uniform vec4 mirrorHeightRow;
uniform float mirrorOn;
uniform float mirrorDiscard;

vec3 mirrorLight(const in vec3 n, const in vec3 viewDir, const in float roughness) {
  if (mirrorOn < 0.5 || roughness >= ${MATTE_ROUGHNESS.toFixed(2)}) return vec3(0.0);
  // The reflection is drawn flipped left to right.
  vec2 uv = vec2(1.0 - gl_FragCoord.x / mirrorSize.x, gl_FragCoord.y / mirrorSize.y);
  float b = clamp((roughness - 0.35) / 0.125, 0.0, 2.0);
  vec3 sharp = texture2D(mirrorSharp, uv).rgb;
  vec3 soft = texture2D(mirrorBlur1, uv).rgb;
  vec3 softer = texture2D(mirrorBlur2, uv).rgb;
  vec3 colour = b < 1.0 ? mix(sharp, soft, b) : mix(soft, softer, b - 1.0);
  float coat = 0.06 + 0.12 * b;
  float up = dot(mirrorHeightRow.xyz, n);
  float height = dot(mirrorHeightRow.xyz, -vViewPosition) + mirrorHeightRow.w;
  float fade = (1.0 - smoothstep(0.55, ${MATTE_ROUGHNESS.toFixed(2)}, roughness))
    * smoothstep(0.9, 0.99, up)
    * (1.0 - smoothstep(0.04, 0.1, height));
  return colour * EnvironmentBRDF(n, viewDir, vec3(0.04), 1.0, coat) * fade;
}
`;

const PATCHED = Symbol("mirror floor patch");

interface Patch {
  onBeforeCompile: THREE.Material["onBeforeCompile"];
  customProgramCacheKey: THREE.Material["customProgramCacheKey"];
}

type Patchable = THREE.MeshStandardMaterial & { [PATCHED]?: Patch };

export function isPatched(material: THREE.Material): boolean {
  return (material as Patchable)[PATCHED] !== undefined;
}

// Keeps the material's own compile step and adds the mirror's inputs and term.
export function patchMaterial(material: THREE.MeshStandardMaterial, uniforms: MirrorUniforms): void {
  const m = material as Patchable;
  if (m[PATCHED]) return;
  const own: Patch = { onBeforeCompile: m.onBeforeCompile, customProgramCacheKey: m.customProgramCacheKey };
  m[PATCHED] = own;
  m.onBeforeCompile = function (shader, renderer) {
    own.onBeforeCompile.call(this, shader, renderer);
    Object.assign(shader.uniforms, uniforms);
    shader.fragmentShader = shader.fragmentShader
      .replace("#include <lights_physical_pars_fragment>", `#include <lights_physical_pars_fragment>\n${declarations}`)
      .replace("void main() {", "void main() {\n  if (mirrorDiscard > 0.5) discard;")
      .replace(
        "#include <lights_fragment_end>",
        "#include <lights_fragment_end>\n  reflectedLight.indirectSpecular += mirrorLight(normal, geometryViewDir, material.roughness);",
      );
  };
  m.customProgramCacheKey = function () {
    return own.customProgramCacheKey.call(this) + "|mirror";
  };
  m.needsUpdate = true;
}
