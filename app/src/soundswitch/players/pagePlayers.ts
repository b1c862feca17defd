// The page's one scene player and one autoloop player, over the page's fixture library and
// DMX store, and their place among the sources the stage reads every light from.
import { fixtureLibrary } from "../../library/shared";
import { dmxStore } from "../../live/dmxStore";
import { lightValueSources } from "../../live/lightValues";
import { AutoloopPlayer } from "./autoloopPlayer";
import { ScenePlayer } from "./scenePlayer";

export const scenePlayer = new ScenePlayer({ library: fixtureLibrary, store: dmxStore });
export const autoloopPlayer = new AutoloopPlayer({ library: fixtureLibrary, store: dmxStore });

/** The stage then asks the autoloop player first, the scene player second, then the tester and live DMX. */
export function installPagePlayers(): void {
  lightValueSources.autoloop = autoloopPlayer;
  lightValueSources.scene = scenePlayer;
}
