// Where the Scenes tab takes the autoloop editor from. The stand-in below shows the open
// autoloop's name and "Done" until the editor of steps and effects replaces it here.
import { translate } from "../../i18n";
import type { EditorContext } from "../../shell/root/editorSlots";
import type { LiveSoundSwitch } from "../liveSoundSwitch";
import type { Autoloop } from "../records";
import type { LoopItem } from "./showItems";

export interface AutoloopEditorProps {
  context: EditorContext;
  /** The open autoloop: own, or ready-made with its state. */
  item: LoopItem;
  /** The open step, or null. */
  stepId: string | null;
  onOpenStep(stepId: string | null): void;
  /** The changed autoloop (for a ready-made one its bars and steps are stored as its edit) and the merge key. */
  onChange(loop: Autoloop, key: string | null): void;
  onClose(): void;
  live: LiveSoundSwitch;
}

export function AutoloopEditor(props: AutoloopEditorProps) {
  const loop = props.item.own ? props.item.loop : props.item.loop;
  return (
    <div className="autoloop-editor stand-in" data-autoloop={loop.id}>
      <h3>{loop.name}</h3>
      <button type="button" className="primary" onClick={props.onClose}>
        {translate("Done")}
      </button>
    </div>
  );
}
