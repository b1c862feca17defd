// The open scene in the inspector: its name, what kind it is, where it was sent, its fade,
// what it does to each fixture, and "Done".
import { useEffect, useState, type ReactNode } from "react";
import { translate } from "../../base/i18n";
import type { ReadyMadeScene } from "../readyMade/readyMadeEntries";
import type { Scene } from "../../show/sceneRecords/records";
import { FadeBlock } from "./FadeBlock";
import { LightEditor, type LightEditorProps } from "./LightEditor";
import { lookSlotLabel, standingSent } from "../send/sentLabels";

export interface SceneEditorProps {
  scene: Scene;
  /** The ready-made state, when the scene is ready-made. */
  readyMade: (Pick<ReadyMadeScene, "edited" | "builtFor"> & { onRestore(): void }) | null;
  onChange(scene: Scene, key: string | null): void;
  onClose(): void;
  /** The light editor's inputs other than the scene and its changes. */
  lights: Omit<LightEditorProps, "scene" | "step" | "onChange">;
}

function NameField({ scene, onChange }: { scene: Scene; onChange(name: string): void }) {
  const [typed, setTyped] = useState<string | null>(null);
  useEffect(() => setTyped(null), [scene.name]);
  return (
    <input
      className="scene-name"
      aria-label={translate("Name")}
      value={typed ?? scene.name}
      onChange={(event) => {
        setTyped(event.target.value);
        if (event.target.value.trim() !== "") onChange(event.target.value);
      }}
      onBlur={() => setTyped(null)}
      onKeyDown={(event) => {
        if (event.key === "Enter") event.currentTarget.blur();
      }}
    />
  );
}

export function SceneEditor(props: SceneEditorProps) {
  const { scene, readyMade } = props;
  const sent = standingSent(scene.sent);
  let kind: ReactNode;
  if (!readyMade) kind = translate("Your scene");
  else if (!readyMade.edited) {
    kind =
      readyMade.builtFor === 1
        ? translate("Ready-made · built for your 1 fixture")
        : translate("Ready-made · built for your {0} fixtures", { 0: readyMade.builtFor });
  } else {
    kind = (
      <>
        {translate("scene kind\u0004Ready-made")} · {translate("Edited")}{" "}
        <button type="button" className="link" title={translate("Back to the scene as lumvik builds it for your fixtures")} onClick={readyMade.onRestore}>
          {translate("Restore")}
        </button>
      </>
    );
  }
  return (
    <div className="scene-editor" data-scene={scene.id}>
      <header className="scene-editor-head">
        {readyMade ? (
          <h3 className="scene-name">{scene.name}</h3>
        ) : (
          <NameField scene={scene} onChange={(name) => props.onChange({ ...scene, name }, `scene:${scene.id}:name`)} />
        )}
        <p className="muted scene-kind">{kind}</p>
        {sent && <p className="muted">{translate("Static Look in {0}", { 0: lookSlotLabel(sent.slot, sent.bank) })}</p>}
      </header>
      <FadeBlock scene={scene} onChange={(fades, key) => props.onChange({ ...scene, ...fades }, key)} />
      <LightEditor {...props.lights} scene={scene} step={false} onChange={props.onChange} />
      <footer className="scene-editor-foot">
        <button type="button" className="primary" title={translate("Close the scene (Esc)")} onClick={props.onClose}>
          {translate("Done")}
        </button>
      </footer>
    </div>
  );
}
