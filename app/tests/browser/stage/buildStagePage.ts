import { build } from "vite";
import { fileURLToPath } from "node:url";

// Builds the stage test page into app/test-results/stage-page (outside the product's dist),
// once for all the files that serve it (the browser tests' global set-up), since files run
// side by side.
export const stagePageDir = fileURLToPath(new URL("./page", import.meta.url));
export const stagePageOut = fileURLToPath(new URL("../../../test-results/stage-page", import.meta.url));

export async function buildStagePage(): Promise<string> {
  await build({
    root: stagePageDir,
    base: "./",
    logLevel: "warn",
    configFile: false,
    build: { outDir: stagePageOut, emptyOutDir: true, target: "es2022", chunkSizeWarningLimit: 4096 },
  });
  return stagePageOut;
}
