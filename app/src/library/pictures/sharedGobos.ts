// Composed gobo pictures shared by every head whose wheels stand alike. Spots running one
// gobo program turn in step, so a rig of them composes (and uploads) one picture per frame
// instead of one per head. A picture is disposed when its last head leaves it; a head alone
// on its picture recomposes it in place as its wheels turn.
import { goboKey, type GoboState } from "./goboCanvas";
import { GoboTexture } from "./goboTexture";

export interface GoboPicture {
  // Recomposes for `state` when it differs from what the picture shows.
  update(state: GoboState): boolean;
  dispose(): void;
}

interface Entry<P> {
  key: string;
  picture: P;
  holders: number;
}

// Pictures whose heads left them, their GPU side freed: reused so turning wheels don't
// make new canvases every degree.
const SPARES = 4;

export class GoboPicturePool<P extends GoboPicture> {
  private readonly entries = new Map<string, Entry<P>>();
  private readonly spares: P[] = [];

  constructor(private readonly make: () => P) {}

  holder(): GoboPictureHolder<P> {
    return new GoboPictureHolder(this);
  }

  // Pictures in use.
  get size(): number {
    return this.entries.size;
  }

  // The entry showing `state`, leaving `entry` (the holder's current one) if it differs.
  swap(entry: Entry<P> | null, state: GoboState): Entry<P> {
    const key = goboKey(state);
    if (entry?.key === key) return entry;
    const shared = this.entries.get(key);
    if (shared) {
      if (entry) this.leave(entry);
      shared.holders++;
      return shared;
    }
    if (entry && entry.holders === 1) {
      this.entries.delete(entry.key);
      entry.key = key;
      entry.picture.update(state);
      this.entries.set(key, entry);
      return entry;
    }
    if (entry) this.leave(entry);
    const fresh: Entry<P> = { key, picture: this.spares.pop() ?? this.make(), holders: 1 };
    fresh.picture.update(state);
    this.entries.set(key, fresh);
    return fresh;
  }

  leave(entry: Entry<P>): void {
    if (--entry.holders > 0) return;
    this.entries.delete(entry.key);
    entry.picture.dispose();
    if (this.spares.length < SPARES) this.spares.push(entry.picture);
  }
}

// One head's hold on a shared picture.
export class GoboPictureHolder<P extends GoboPicture> {
  private entry: Entry<P> | null = null;

  constructor(private readonly pool: GoboPicturePool<P>) {}

  // The picture for `state`; shared with every other head showing the same.
  take(state: GoboState): P {
    this.entry = this.pool.swap(this.entry, state);
    return this.entry.picture;
  }

  release(): void {
    if (this.entry) this.pool.leave(this.entry);
    this.entry = null;
  }
}

// The pictures of every stage in the page.
export const sharedGobos = new GoboPicturePool(() => new GoboTexture());
