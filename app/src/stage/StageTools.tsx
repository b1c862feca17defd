import { useRef, type ReactNode, type Ref } from "react";
import { translate } from "../base/i18n";
import { Icon } from "../base/ui/Icon";
import { byPlatform } from "../base/bridge/platform";

// The stage's toolbar: the editing tool, the air and the room's own light, history and show
// mode; with a floor plan shown, the plan's tools instead of the 3D ones.

export type StageTool = "translate" | "rotate";

export interface StageToolsProps {
  toolsRef?: Ref<HTMLDivElement>;
  tool: StageTool;
  pointing: boolean;
  measure: boolean;
  haze: number;
  roomLight: number;
  canUndo: boolean;
  canRedo: boolean;
  /** The view started and no plan is shown: show mode can start. */
  canShow: boolean;
  /** The floor plan's own tools, shown instead of the 3D ones. */
  planTools?: ReactNode;
  /** What the stage gave up to keep up with its frames, in the user's words. */
  givenUp?: readonly string[];
  onTool?: (tool: StageTool) => void;
  onPointing?: () => void;
  onMeasure?: () => void;
  /** `held`: a later step of one drag of the slider (one undo step however slow the drag). */
  onHaze?: (haze: number, held: boolean) => void;
  onRoomLight?: (level: number, held: boolean) => void;
  onUndo?: () => void;
  onRedo?: () => void;
  onShowMode?: () => void;
}

export function StageTools(props: StageToolsProps) {
  const { tool, pointing, measure, planTools } = props;
  const command = byPlatform("⌘", "Ctrl");
  const hint =
    planTools !== undefined
      ? translate("Drag a fixture to move it · drag on the floor to select in a box · right-drag or scroll to pan · pinch or {keys}-scroll to zoom", { keys: command })
      : translate("Drag to orbit · right-drag to pan · scroll to zoom · click to select · Shift-click adds · Shift-drag selects in a box") +
        (props.givenUp?.length ? "\n" + translate("Drawn plainer to keep up: {0}", { 0: props.givenUp.join(", ") }) : "");
  const shown = pointing ? "point" : tool;
  const toolButton = (id: string, label: string, title: string, icon: Parameters<typeof Icon>[0]["name"], onClick?: () => void) => (
    <button type="button" aria-pressed={shown === id} title={title} aria-label={label} onClick={onClick}>
      <Icon name={icon} />
    </button>
  );

  return (
    <div ref={props.toolsRef} className="stage-tools capsule" role="toolbar" aria-label={translate("Stage tools")} title={hint}>
      {planTools !== undefined ? (
        <>
          {planTools}
          <span className="stage-tools-separator" role="separator" />
        </>
      ) : (
        <>
          <div role="group" aria-label={translate("Tool")}>
            {toolButton("translate", translate("Move"), translate("Move (W)"), "move", () => props.onTool?.("translate"))}
            {toolButton("rotate", translate("Rotate"), translate("Rotate (E)"), "rotate", () => props.onTool?.("rotate"))}
            {props.onPointing &&
              toolButton("point", translate("Point"), translate("Point the selected heads on the stage"), "target", props.onPointing)}
            <button
              type="button"
              aria-pressed={measure}
              aria-label={translate("Measure")}
              title={translate("Show measures (hold {keys})", { keys: byPlatform("⌥", "Alt") })}
              onClick={props.onMeasure}
            >
              <Icon name="ruler" />
            </button>
          </div>
          <Level label={translate("Haze")} title={translate("How visible the beams are")} icon="haze" value={props.haze} onChange={props.onHaze} />
          <Level
            label={translate("Ambient")}
            title={translate("The space's own lights, to see it when your fixtures are dark")}
            icon="bulb"
            value={props.roomLight}
            onChange={props.onRoomLight}
          />
        </>
      )}
      <div role="group" aria-label={translate("History")}>
        <button type="button" aria-label={translate("Undo")} title={translate("Undo ({keys})", { keys: byPlatform("⌘Z", "Ctrl+Z") })} disabled={!props.canUndo} onClick={props.onUndo}>
          <Icon name="undo" />
        </button>
        <button type="button" aria-label={translate("Redo")} title={translate("Redo ({keys})", { keys: byPlatform("⇧⌘Z", "Ctrl+Y") })} disabled={!props.canRedo} onClick={props.onRedo}>
          <Icon name="redo" />
        </button>
      </div>
      {props.canShow && (
        <button type="button" className="stage-show-mode" aria-label={translate("Show mode")} title={translate("Show mode: full screen, the camera films the show (S)")} onClick={props.onShowMode}>
          <Icon name="show" />
        </button>
      )}
    </div>
  );
}

// A level slider. The steps of one drag are one gesture, told as `held` after its first step,
// so the drag is one undo step even when it pauses (or the page is slow to take its steps).
function Level(props: { label: string; title: string; icon: Parameters<typeof Icon>[0]["name"]; value: number; onChange?: (value: number, held: boolean) => void }) {
  const drag = useRef<"none" | "pressed" | "moved">("none");
  // The release is watched on the window: it may come outside the slider.
  const press = () => {
    drag.current = "pressed";
    const release = () => {
      drag.current = "none";
      window.removeEventListener("pointerup", release, true);
      window.removeEventListener("pointercancel", release, true);
    };
    window.addEventListener("pointerup", release, true);
    window.addEventListener("pointercancel", release, true);
  };
  return (
    <label className="stage-tools-level" title={props.title}>
      <Icon name={props.icon} />
      <input
        type="range"
        min={0}
        max={1}
        step={0.01}
        aria-label={props.label}
        value={props.value}
        onPointerDown={press}
        onChange={(event) => {
          const held = drag.current === "moved";
          if (drag.current === "pressed") drag.current = "moved";
          props.onChange?.(Number(event.currentTarget.value), held);
        }}
      />
    </label>
  );
}
