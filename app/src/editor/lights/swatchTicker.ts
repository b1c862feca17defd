// Paints the lights panel's swatches outside React: each tick reads every registered light's
// current look (players, tester, live DMX) and writes the background only when it changed.
// Rows scrolled out of sight are skipped: with hundreds of lights, reading and repainting them
// all took the page's thread from the stage.
import type { AttributeState, FixtureModel, ResolvedFixture } from "../../library/fixtureModel";
import { readLightValues } from "../../live/lightValues";
import type { ShowFixture } from "../../show/showDocument";
import { kDarkSwatch, swatchPaint } from "./swatchColour";

/** What a swatch needs of an element (an HTMLElement has it). */
export interface SwatchElement {
  style: { background: string };
}

interface Registered {
  element: SwatchElement;
  light: ShowFixture;
  paint: string;
  // False while the row is scrolled out of sight; painted again as soon as it shows.
  visible: boolean;
  reuse?: AttributeState;
  /** The light's profile and mode, kept while the library's version stays. */
  resolved?: ResolvedFixture | null;
  resolvedAt?: number;
}

export type ReadValues = typeof readLightValues;

export class SwatchTicker {
  private readonly rows = new Map<string, Registered>();

  /** `version` changes whenever the library does (FixtureLibrary.version). */
  constructor(
    private readonly model: FixtureModel,
    private readonly version: () => number,
    private readonly read: ReadValues = readLightValues,
  ) {}

  register(light: ShowFixture, element: SwatchElement): void {
    const held = this.rows.get(light.id);
    if (held && held.element === element) {
      this.update(light);
      return;
    }
    this.rows.set(light.id, { element, light, paint: "", visible: true });
  }

  /** Whether a light's row is in sight; a row coming into sight is painted at the next tick. */
  setVisible(id: string, visible: boolean): void {
    const held = this.rows.get(id);
    if (held) held.visible = visible;
  }

  /** Takes a light's new patch or mode without touching its element. */
  update(light: ShowFixture): void {
    const held = this.rows.get(light.id);
    if (held && held.light !== light) {
      held.light = light;
      held.resolved = undefined;
    }
  }

  unregister(id: string, element?: SwatchElement): void {
    if (element === undefined || this.rows.get(id)?.element === element) this.rows.delete(id);
  }

  get size(): number {
    return this.rows.size;
  }

  tick(nowMs: number): void {
    const version = this.version();
    for (const row of this.rows.values()) {
      if (!row.visible) continue;
      const paint = this.paintOf(row, nowMs, version);
      if (paint === row.paint) continue;
      row.paint = paint;
      row.element.style.background = paint;
    }
  }

  private paintOf(row: Registered, nowMs: number, version: number): string {
    const { light } = row;
    if (row.resolved === undefined || row.resolvedAt !== version) {
      row.resolved = this.model.resolve(light.fixtureId, light.modeId);
      row.resolvedAt = version;
    }
    const resolved = row.resolved;
    if (!resolved) return kDarkSwatch;
    const state = this.read(this.model, light, resolved.mode, row.reuse);
    row.reuse = state;
    return swatchPaint(this.model.decodeFixture(resolved.profile, resolved.mode, state, nowMs, light.address));
  }
}
