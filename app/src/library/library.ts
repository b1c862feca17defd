// FixtureLibrary: which profile an id names and its compiled modes, over four
// layers looked up in the order built-in, show, user, open. Every profile admitted
// from outside is validated first, and every mode is compiled once, here.
import { compileMode, type CompiledMode } from "./compile";
import { isOpenLibraryId } from "./ids";
import type { FixtureProfile } from "./profile";
import { validateProfile } from "./validate";

export type LayerName = "built-in" | "show" | "user" | "open";
const LOOKUP_ORDER: readonly LayerName[] = ["built-in", "show", "user", "open"];

export interface LibraryLayer {
  byId: Map<string, FixtureProfile>;
  /** "<id>#<modeId>" → compiled mode. */
  compiled: Map<string, CompiledMode>;
}

export interface Rejected {
  id: string;
  problems: string[];
}

export interface LibraryEntry {
  id: string;
  manufacturer: string;
  model: string;
  description: string;
  category: string;
  /** [fewest, most] channels over the modes with a footprint. */
  channels: [number, number];
  modes: [string, number][];
}

export interface OpenRow {
  id: string;
  library: "ofl" | "qlcplus";
  key: string;
  file: string;
  manufacturer: string;
  model: string;
  category: string;
  modes: [string, number][];
  hidden?: "duplicate";
  same?: string;
}

/** File name ("ofl/<maker>") → that file's `fixtures` (definition key → definition). */
export type OpenLoader = (file: string) => Promise<Record<string, unknown>>;

/**
 * Converts one open-library definition to a profile, or null when it cannot be
 * used. The open-library conversion installs it with setOpenConverter.
 */
export type OpenConverter = (
  definition: unknown,
  source: { library: string; key: string; manufacturer: string },
) => FixtureProfile | null;

export interface FixtureVersion {
  id: string;
  source: string;
  modes: [string, number][];
}

const emptyLayer = (): LibraryLayer => ({ byId: new Map(), compiled: new Map() });

const byMaker = (a: { manufacturer: string; model: string }, b: { manufacturer: string; model: string }): number =>
  a.manufacturer.localeCompare(b.manufacturer) || a.model.localeCompare(b.model);

const normalise = (text: string): string => text.toLowerCase().replace(/\s+/g, " ").trim();

/**
 * How well a fixture's own names hold the search's words (lower case): each that is a whole
 * word of the model counts 2, of the category ("moving-head-wash") 1. A maker's name counts
 * nothing, so "moving head" lists the moving heads before every model of a maker that merely
 * mentions them.
 */
export function searchRank(entry: { model: string; category: string }, words: readonly string[]): number {
  const model = normalise(entry.model);
  const modelWords = new Set([...model.split(" "), ...model.split(/[^a-z0-9]+/)]);
  const categoryWords = new Set(entry.category.split("-"));
  return words.reduce((n, w) => n + (modelWords.has(w) ? 2 : 0) + (categoryWords.has(w) ? 1 : 0), 0);
}

const wordCount = (text: string): number => normalise(text).split(" ").length;

function compileLayer(layer: LibraryLayer, profile: FixtureProfile): void {
  layer.byId.set(profile.id, profile);
  for (const mode of profile.modes) layer.compiled.set(`${profile.id}#${mode.id}`, compileMode(mode, profile));
}

export class FixtureLibrary {
  readonly layers: Record<LayerName, LibraryLayer> = {
    "built-in": emptyLayer(),
    user: emptyLayer(),
    show: emptyLayer(),
    open: emptyLayer(),
  };
  builtIn: FixtureProfile[];
  browsable: FixtureProfile[];
  entryList: LibraryEntry[] = [];
  openRows = new Map<string, OpenRow>();
  openLoader: OpenLoader | undefined;
  openConverter: OpenConverter | undefined;
  openFiles = new Map<string, Promise<void>>();
  rejectedBy: { user: Rejected[]; show: Rejected[] } = { user: [], show: [] };
  listeners = new Set<() => void>();
  /** Increases on every change. */
  version = 0;

  constructor(builtIn: readonly FixtureProfile[] = []) {
    for (const profile of builtIn) compileLayer(this.layers["built-in"], profile);
    this.builtIn = [...builtIn].sort(byMaker);
    this.browsable = [...this.builtIn];
    this.rebuildEntries();
  }

  get fixtures(): FixtureProfile[] {
    return this.browsable;
  }

  get(id: string): FixtureProfile | undefined {
    for (const name of LOOKUP_ORDER) {
      const profile = this.layers[name].byId.get(id);
      if (profile) return profile;
    }
    return undefined;
  }

  layerOf(id: string): LayerName | undefined {
    return LOOKUP_ORDER.find((name) => this.layers[name].byId.has(id));
  }

  /** The newest copy that can replace a show's embedded one: the user's, else the open library's. */
  latest(id: string): FixtureProfile | undefined {
    return this.layers.user.byId.get(id) ?? this.layers.open.byId.get(id);
  }

  revisionKey(id: string): string {
    const profile = this.get(id);
    const sourceRevision = profile?.source?.revision;
    if (sourceRevision !== undefined && sourceRevision !== null) return String(sourceRevision);
    return String(profile?.user?.revision ?? 0);
  }

  revision(id: string): number {
    const r = this.get(id)?.user?.revision;
    return typeof r === "number" ? r : 0;
  }

  inLayer(layer: LayerName, id: string): FixtureProfile | undefined {
    return this.layers[layer].byId.get(id);
  }

  mode(id: string, modeId: string): CompiledMode | undefined {
    const layer = this.layerOf(id);
    return layer ? this.layers[layer].compiled.get(`${id}#${modeId}`) : undefined;
  }

  /** The mode id to use: modeId when it compiles, else what replaced it. */
  currentModeId(id: string, modeId: string): string {
    if (this.mode(id, modeId)) return modeId;
    const retired = this.get(id)?.retiredModes;
    const replacement = retired && Object.prototype.hasOwnProperty.call(retired, modeId) ? retired[modeId] : undefined;
    return typeof replacement === "string" ? replacement : modeId;
  }

  setUser(list: readonly unknown[]): Rejected[] {
    return this.setLayer("user", list, (id) => id.startsWith("user/"));
  }

  setShow(list: readonly unknown[]): Rejected[] {
    return this.setLayer("show", list, (id) => id.startsWith("user/") || isOpenLibraryId(id));
  }

  rejected(layer: "user" | "show"): Rejected[] {
    return this.rejectedBy[layer];
  }

  private setLayer(name: "user" | "show", list: readonly unknown[], idAllowed: (id: string) => boolean): Rejected[] {
    const layer = emptyLayer();
    const rejected: Rejected[] = [];
    const seen = new Set<string>();
    for (const definition of Array.isArray(list) ? list : []) {
      const rawId = typeof definition === "object" && definition !== null ? (definition as { id?: unknown }).id : undefined;
      const id = typeof rawId === "string" ? rawId : "";
      const problems = idAllowed(id) ? validateProfile(definition) : [`id must start with "user/"`];
      if (seen.has(id)) problems.push("listed twice");
      seen.add(id);
      if (problems.length > 0) rejected.push({ id, problems });
      else compileLayer(layer, definition as FixtureProfile);
    }
    this.layers[name] = layer;
    this.rejectedBy[name] = rejected;
    if (name === "user") {
      this.browsable = [...this.builtIn, ...layer.byId.values()].sort(byMaker);
      this.rebuildEntries();
    }
    this.notify();
    return rejected;
  }

  setOpen(rows: readonly OpenRow[], loader: OpenLoader | undefined): void {
    this.openRows = new Map(rows.map((row) => [row.id, row]));
    this.openLoader = loader;
    this.openFiles = new Map();
    this.layers.open = emptyLayer();
    this.rebuildEntries();
    this.notify();
  }

  /** The seam for the open-library conversion: without a converter no open file is read. */
  setOpenConverter(convert: OpenConverter | undefined): void {
    this.openConverter = convert;
  }

  openRow(id: string): OpenRow | undefined {
    return this.openRows.get(id);
  }

  /** Loads the open-library files those ids need; each file once, a failed one again next time. */
  async loadOpen(ids: readonly string[]): Promise<void> {
    const loader = this.openLoader;
    if (!loader || !this.openConverter) return;
    const files = new Set<string>();
    for (const id of ids) {
      const row = this.openRows.get(id);
      if (row && !this.layers.open.byId.has(id)) files.add(row.file);
    }
    await Promise.all([...files].map((file) => this.loadOpenFile(file, loader)));
  }

  private loadOpenFile(file: string, loader: OpenLoader): Promise<void> {
    const pending = this.openFiles.get(file);
    if (pending) return pending;
    const load = loader(file).then(
      (fixtures) => {
        if (this.openLoader === loader) this.addOpenFile(file, fixtures);
      },
      (error: unknown) => {
        if (this.openFiles.get(file) === load) this.openFiles.delete(file);
        throw error;
      },
    );
    this.openFiles.set(file, load);
    return load;
  }

  private addOpenFile(file: string, fixtures: Record<string, unknown>): void {
    const convert = this.openConverter;
    if (!convert || typeof fixtures !== "object" || fixtures === null) return;
    for (const row of this.openRows.values()) {
      if (row.file !== file || !Object.prototype.hasOwnProperty.call(fixtures, row.key)) continue;
      let profile: FixtureProfile | null = null;
      try {
        profile = convert(fixtures[row.key], { library: row.library, key: row.key, manufacturer: row.manufacturer });
      } catch {
        profile = null;
      }
      if (profile && profile.id === row.id) compileLayer(this.layers.open, profile);
    }
    this.notify();
  }

  rowOf(id: string): string {
    const row = this.openRows.get(id);
    return row?.hidden === "duplicate" && row.same ? row.same : id;
  }

  versions(id: string): FixtureVersion[] {
    const out: FixtureVersion[] = [];
    const row = this.openRows.get(id);
    const profile = this.get(id);
    if (row) out.push({ id, source: row.library, modes: row.modes });
    else if (profile)
      out.push({
        id,
        source: id.startsWith("user/") ? "user" : this.layerOf(id) === "built-in" ? "lumvik" : "user",
        modes: this.modeList(profile),
      });
    const duplicates = [...this.openRows.values()].filter((r) => r.hidden === "duplicate" && r.same === id);
    const ordered = [...duplicates.filter((r) => r.library !== "qlcplus"), ...duplicates.filter((r) => r.library === "qlcplus")];
    for (const r of ordered) out.push({ id: r.id, source: r.library, modes: r.modes });
    return out;
  }

  entries(): LibraryEntry[] {
    return this.entryList;
  }

  makers(): string[] {
    return [...new Set(this.entryList.map((e) => e.manufacturer))];
  }

  /**
   * The entries holding every word of the text, those that name it best first (`searchRank`),
   * then those of the shorter model, else in the library's order.
   */
  searchEntries(text: string): LibraryEntry[] {
    const words = normalise(text).split(" ").filter((w) => w !== "");
    if (words.length === 0) return this.entryList;
    const found = this.entryList.filter((e) => {
      const hay = normalise([e.manufacturer, e.model, e.description, e.category].join(" "));
      return words.every((w) => hay.includes(w));
    });
    // Equal ranks: the model of fewer words (more of it is what was asked for) first.
    const rank = new Map(found.map((e) => [e, searchRank(e, words) - wordCount(e.model) / 1000]));
    return found.sort((a, b) => rank.get(b)! - rank.get(a)!);
  }

  manufacturers(): string[] {
    return [...new Set(this.browsable.map((p) => p.manufacturer))];
  }

  search(text: string): FixtureProfile[] {
    const query = normalise(text);
    if (query === "") return this.browsable;
    return this.browsable.filter((p) =>
      normalise([p.manufacturer, p.model, p.description ?? "", p.category].join(" ")).includes(query),
    );
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  private modeList(profile: FixtureProfile): [string, number][] {
    const layer = this.layerOf(profile.id);
    return profile.modes.map((m) => {
      const compiled = layer ? this.layers[layer].compiled.get(`${profile.id}#${m.id}`) : undefined;
      return [m.name, compiled?.footprint ?? 0];
    });
  }

  private rebuildEntries(): void {
    const entries: LibraryEntry[] = this.browsable.map((p) => {
      const modes = this.modeList(p);
      return {
        id: p.id,
        manufacturer: p.manufacturer,
        model: p.model,
        description: p.description ?? "",
        category: p.category,
        channels: channelSpan(modes.map((m) => m[1])),
        modes,
      };
    });
    for (const row of this.openRows.values()) {
      if (row.hidden) continue;
      entries.push({
        id: row.id,
        manufacturer: row.manufacturer,
        model: row.model,
        description: "",
        category: row.category,
        channels: channelSpan(row.modes.map((m) => m[1])),
        modes: row.modes,
      });
    }
    this.entryList = entries.sort(byMaker);
  }

  private notify(): void {
    this.version += 1;
    for (const listener of [...this.listeners]) listener();
  }
}

function channelSpan(counts: number[]): [number, number] {
  const used = counts.filter((n) => n > 0);
  return used.length === 0 ? [0, 0] : [Math.min(...used), Math.max(...used)];
}
