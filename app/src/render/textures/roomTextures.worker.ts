/// <reference lib="webworker" />
import { generateTexels } from "./surfaceMaterials";

// Generates room surface textures off the page's thread; the pixel buffers are transferred.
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
  scope.postMessage({ key, texels }, [texels.albedo.buffer, texels.normal.buffer]);
};
