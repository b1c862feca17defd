import type * as THREE from "three";

// Pictures many visuals use (a dot's sprite), made on first use and disposed of when the last
// visual using them goes, so removing every fixture leaves no texture behind.

interface Held {
  texture: THREE.Texture;
  users: number;
}

const held = new Map<string, Held>();

export interface SharedTexture {
  readonly texture: THREE.Texture;
  release(): void;
}

export function shareTexture(key: string, make: () => THREE.Texture): SharedTexture {
  let entry = held.get(key);
  if (!entry) held.set(key, (entry = { texture: make(), users: 0 }));
  entry.users++;
  const own = entry;
  let released = false;
  return {
    texture: own.texture,
    release: () => {
      if (released) return;
      released = true;
      if (--own.users > 0) return;
      own.texture.dispose();
      if (held.get(key) === own) held.delete(key);
    },
  };
}
