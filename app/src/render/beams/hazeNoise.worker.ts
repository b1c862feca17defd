/// <reference lib="webworker" />
import { buildHazeNoise } from "../hazeNoiseData";

// Builds the haze's noise off the page's thread (a few hundred milliseconds of arithmetic on a
// slow machine, at start-up); the buffer is transferred.
const scope = self as unknown as DedicatedWorkerGlobalScope;
const data = buildHazeNoise();
scope.postMessage(data, [data.buffer]);
