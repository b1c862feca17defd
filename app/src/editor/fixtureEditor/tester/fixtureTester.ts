// The channel tester's store: the values held for each light under test, which the
// stage draws in place of live DMX until the light goes back to live.
import type { CompiledMode } from "../../../library/compile";

const START_VALUE = 128;
const CENTRED = new Set(["pan", "tilt"]);

const byte = (v: number): number => Math.max(0, Math.min(255, Math.round(Number.isFinite(v) ? v : 0)));

/** The values a test starts from: the universe's from the light's address on, else pan and tilt centred. */
export function testStartValues(mode: CompiledMode, universe: ArrayLike<number> | null | undefined, address = 1): number[] {
  const values = new Array<number>(mode.footprint).fill(0);
  if (universe) {
    for (let i = 0; i < values.length; i++) {
      const index = address - 1 + i;
      values[i] = index >= 0 && index < universe.length ? byte(universe[index]) : 0;
    }
  } else {
    for (const slot of mode.slots) if (slot.part === "head" && CENTRED.has(slot.attr)) values[slot.offset] = START_VALUE;
  }
  return values;
}

export class FixtureTester {
  private readonly values = new Map<string, number[]>();
  private readonly listeners = new Set<() => void>();
  version = 0;

  /** The held values by light id, as the stage reads them. */
  get held(): ReadonlyMap<string, ArrayLike<number>> {
    return this.values;
  }

  start(lightId: string, mode: CompiledMode, universe: ArrayLike<number> | null | undefined, address = 1): void {
    this.values.delete(lightId);
    this.values.set(lightId, testStartValues(mode, universe, address));
    this.changed();
  }

  set(lightId: string, offsets: number | readonly number[], value: number): void {
    const list = typeof offsets === "number" ? [offsets] : offsets;
    this.setEach(lightId, new Map(list.map((offset) => [offset, value])));
  }

  setEach(lightId: string, changes: ReadonlyMap<number, number> | Readonly<Record<number, number>>): void {
    const values = this.values.get(lightId);
    const entries = changes instanceof Map ? [...changes] : Object.entries(changes).map(([k, v]) => [Number(k), v] as const);
    if (!values || entries.length === 0) return;
    for (const [offset, value] of entries) {
      if (!Number.isInteger(offset) || offset < 0) continue;
      while (values.length <= offset) values.push(0);
      values[offset] = byte(value);
    }
    this.changed();
  }

  zero(lightId: string): void {
    const values = this.values.get(lightId);
    if (!values) return;
    values.fill(0);
    this.changed();
  }

  stop(lightId: string): void {
    if (this.values.delete(lightId)) this.changed();
  }

  stopAll(): void {
    if (this.values.size === 0) return;
    this.values.clear();
    this.changed();
  }

  /** Stops every light that is not among `lightIds` (lights removed from the show). */
  retain(lightIds: ReadonlySet<string>): void {
    let removed = false;
    for (const id of [...this.values.keys()])
      if (!lightIds.has(id)) removed = this.values.delete(id) || removed;
    if (removed) this.changed();
  }

  get(lightId: string): readonly number[] | undefined {
    return this.values.get(lightId);
  }

  has(lightId: string): boolean {
    return this.values.has(lightId);
  }

  /** The lights under test, in the order they were started. */
  testing(): string[] {
    return [...this.values.keys()];
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  private changed(): void {
    this.version += 1;
    for (const listener of [...this.listeners]) listener();
  }
}
