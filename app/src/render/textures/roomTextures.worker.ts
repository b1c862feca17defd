/// <reference lib="webworker" />
import { generateTexels } from "./surfaceMaterials";
import { withMips } from "./mipChain";

// Generates room surface textures and their smaller levels off the page's thread; the pixel
// buffers are transferred.
interface Request {
  key: string;
  name: string;
  light: boolean;
  wallM: number | null;
}

const scope = self as unknown as DedicatedWorkerGlobalScope;
scope.onmessage = (event: MessageEvent<Request>) => {
  const { key, name, light, wallM } = event.data;
  const texels = generateTexels(name, light, wallM);
  if (!texels) {
    scope.postMessage({ key, texels: null });
    return;
  }
  const mipped = withMips(texels);
  scope.postMessage({ key, texels: mipped }, [...mipped.albedo, ...mipped.normal].map((level) => level.data.buffer));
};
