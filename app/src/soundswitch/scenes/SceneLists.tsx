// The Scenes tab's two lists as the sidebar's slots: the show's own and ready-made items made
// into rows, and the panel's reports turned into commands.
import { useMemo, type ReactNode } from "react";
import { translate } from "../../base/i18n";
import { fixtureLibrary } from "../../library/shared";
import { showContextMenu } from "../../base/bridge/contextMenu";
import type { EditorContext, ListSlotProps } from "../../slots/editorSlots";
import type { ScenesKind } from "../../slots/editorSlots";
import { gradientCss, autoloopStrip, sceneThumbnail } from "../readyMade/thumbnails";
import { symbolSvg } from "../readyMade/thumbnailSymbols";
import { LOOP_CATALOGUE } from "../readyMade/readyMadeLoops";
import { SCENE_CATALOGUE } from "../readyMade/readyMadeScenes";
import type { Autoloop, Scene, SentRecord } from "../../show/sceneRecords/records";
import { sceneFixtureIds } from "../effects/sceneOps";
import { ScenesCommands, type ListedItems, type SendDialogOpener } from "./panelCommands";
import { ScenesPanel, type PanelRow } from "./ScenesPanel";
import { useSceneSession } from "./sceneSession";
import { useSendDialog } from "./sendDialogHook";
import { lookSlotLabel, sentAutoloopLabel, standingSent } from "../send/sentLabels";
import { useReadyMade, type ReadyMadeItems } from "./useReadyMade";

const NO_SCENES: readonly Scene[] = [];
const NO_LOOPS: readonly Autoloop[] = [];

/** The show's items as the panel lists them. */
export function useListedItems(context: EditorContext): ListedItems & { ready: ReadyMadeItems } {
  const show = context.document.show;
  const ready = useReadyMade(show);
  return useMemo(
    () => ({
      scenes: { own: show.scenes ?? NO_SCENES, readyMade: ready.scenes },
      loops: { own: show.autoloops ?? NO_LOOPS, readyMade: ready.loops },
      ready,
    }),
    [show.scenes, show.autoloops, ready],
  );
}

export function useScenesCommands(context: EditorContext, kind: ScenesKind): { commands: ScenesCommands; items: ReturnType<typeof useListedItems>; send: SendDialogOpener | null } {
  const items = useListedItems(context);
  const send = useSendDialog(context, kind, items);
  return { commands: new ScenesCommands(context, items, send), items, send };
}

function Thumbnail({ scene, context }: { scene: Scene; context: EditorContext }) {
  const thumb = sceneThumbnail(scene, context.document.show.fixtures, fixtureLibrary);
  return (
    <span
      className={`scene-thumb is-ink-${thumb.ink}`}
      style={{ background: thumb.background }}
      data-symbol={thumb.symbol ?? undefined}
      dangerouslySetInnerHTML={thumb.symbol ? { __html: symbolSvg(thumb.symbol) } : undefined}
    />
  );
}

function Strip({ loop, context }: { loop: Autoloop; context: EditorContext }) {
  const colors = autoloopStrip(loop, context.document.show.fixtures, fixtureLibrary);
  return <span className="loop-strip" style={{ background: gradientCss(colors).replace("135deg", "90deg") }} />;
}

/** A ready-made row's words after its name: where it was sent and that it was edited, then the rest. */
function ReadyMadeMeta({ sent, edited, children }: { sent: string | null; edited: string | null; children?: ReactNode }) {
  const words = [sent, edited].filter((word) => word !== null).join(" · ");
  return (
    <>
      {words}
      {words && children ? " " : null}
      {children}
    </>
  );
}

const sceneSlot = (sent: SentRecord | undefined): string | null => {
  const standing = standingSent(sent);
  return standing ? lookSlotLabel(standing.slot, standing.bank) : null;
};

function ScenesList({ context, kind }: { context: ListSlotProps; kind: ScenesKind }) {
  const session = useSceneSession();
  const { commands, items, send } = useScenesCommands(context, kind);
  if (!context.document.loaded) return null;
  const fixtures = context.document.show.fixtures;
  const openId = session.open && (session.open.kind === "scene") === (kind === "scenes") ? session.open.id : null;

  let own: PanelRow[];
  let readyMade: PanelRow[];
  let shown: boolean;
  if (kind === "scenes") {
    own = items.scenes.own.map((scene) => ({
      id: scene.id,
      name: scene.name,
      hidden: false,
      visual: <Thumbnail scene={scene} context={context} />,
      meta: sceneSlot(scene.sent),
    }));
    readyMade = items.scenes.readyMade.map((scene) => ({
      id: scene.id,
      name: scene.name,
      hidden: scene.hidden,
      visual: <Thumbnail scene={scene} context={context} />,
      meta: <ReadyMadeMeta sent={sceneSlot(scene.sent)} edited={scene.edited ? translate("Edited") : null} />,
    }));
    shown =
      items.scenes.own.some((s) => sceneFixtureIds(s, fixtures).length > 0) ||
      items.scenes.readyMade.some((s) => !s.hidden && s.lights.length > 0);
  } else {
    own = items.loops.own.map((loop) => {
      const sent = standingSent(loop.sent);
      const label = sent ? sentAutoloopLabel(sent) : null;
      const bars = translate("{0} bars", { 0: loop.bars });
      return { id: loop.id, name: loop.name, hidden: false, visual: <Strip loop={loop} context={context} />, meta: label ? `${label} · ${bars}` : bars };
    });
    readyMade = items.loops.readyMade.map((loop) => {
      const sent = standingSent(loop.sent);
      const label = sent ? sentAutoloopLabel(sent) : null;
      return {
        id: loop.id,
        name: loop.name,
        hidden: loop.hidden,
        visual: <Strip loop={loop} context={context} />,
        meta: (
          <ReadyMadeMeta sent={label} edited={loop.edited ? translate("autoloops\u0004Edited") : null}>
            <span title={translate("{0} bars", { 0: loop.bars })}>{loop.bars}</span>
          </ReadyMadeMeta>
        ),
      };
    });
    shown = items.loops.own.some((l) => l.steps.length > 0) || items.loops.readyMade.some((l) => !l.hidden && l.steps.length > 0);
  }

  const waitingNames = (kind === "scenes" ? SCENE_CATALOGUE : LOOP_CATALOGUE).map((entry) => translate(entry.name));
  return (
    <>
      <ScenesPanel
        kind={kind}
        own={own}
        readyMade={readyMade}
        waitingNames={waitingNames}
        waiting={items.ready.waiting}
        filter={context.filter}
        openId={openId}
        onOpen={(id) => commands.open(kind, id)}
        onRename={(id, name) => commands.rename(kind, id, name)}
        onDelete={(id) => commands.remove(kind, id)}
        onContextMenu={(id, startRename) => {
          const menu = commands.menu(kind, id, startRename);
          if (menu) showContextMenu(menu.items, menu.pick);
        }}
        onAddFixtures={context.addLights}
        send={send && shown ? { count: send.toSendCount(kind), onSend: () => send.open(kind, null) } : null}
      />
      {send?.dialog}
    </>
  );
}

export const SceneList = (context: ListSlotProps) => <ScenesList context={context} kind="scenes" />;
export const AutoloopList = (context: ListSlotProps) => <ScenesList context={context} kind="autoloops" />;
