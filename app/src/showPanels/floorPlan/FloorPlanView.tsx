// The editor's floor plan: the stage from above at 4 to 400 pixels a metre. Zoom buttons work
// about the selection, the wheel (with Ctrl or ⌘) and pinches about the pointer; scrolling,
// the middle and the right button pan. Dragging a selected item moves the selection; dragging
// from an empty spot (or with a modifier) selects the items wholly inside the box. While
// something waits to be placed a click places it; while an arranging tool waits for its target
// a drag draws the line, or a click takes the object, that the selection is distributed along.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { translate } from "../../base/i18n";
import { fixtureLibrary } from "../../library/shared";
import { useLibraryVersion } from "../../library/useLibraryVersion";
import { Icon } from "../../base/ui/Icon";
import type { EditorContext } from "../../slots/editorSlots";
import { formatLength, formatRoomSize, useUnits } from "../../base/units/units";
import { useAltHeld } from "../../base/ui/useAltHeld";
import { applyArrangement, distributeItems, distributionOrder, type DistributionTarget } from "../../show/editing/arranging";
import { movableFootprints } from "../../show/editing/planItems";
import { spaceKey } from "../../show/showDocument";
import type { Box } from "../../show/plan/planGeometry";
import { usePlanSettings } from "../../show/plan/planSettings";
import { drawScreenPlan, measureLabel, symbolRadius, type PlanMark } from "./drawScreenPlan";
import { dragSelection, turnHandle, turnTowards } from "./planDrag";
import { planMeasureMarks } from "./planMeasures";
import { planScene, type SceneItem } from "./planScene";
import { usePlanMeasure } from "./planMeasureMode";
import { setPlanPicking, usePlanPicking } from "./planPicking";
import { aroundTarget, objectUnder } from "./planTargets";
import { fitView, itemsInside, toFloor, toScreen, wheelZoomFactor, zoomAbout, ZOOM_STEP, type PlanView, type Size } from "./planView";
import { screenLabels, type ScreenLabel } from "./screenLabels";
import "./floorPlan.css";

const DRAG_PX = 4;

interface Press {
  x: number;
  y: number;
  button: number;
  modifier: boolean;
  hit: string | null;
  mode: "pending" | "move" | "box" | "pan" | "turn" | "line" | "idle";
  last: [number, number];
}

function hitItem(items: readonly SceneItem[], view: PlanView, size: Size, sx: number, sy: number): string | null {
  const [x, z] = toFloor(view, size, sx, sy);
  const slack = 4 / view.zoom;
  for (let i = items.length - 1; i >= 0; i--) {
    const item = items[i];
    const r = item.kind === "fixture" ? Math.max(symbolRadius(item.plan, view.zoom) / view.zoom, item.halfW) : 0;
    const hw = Math.max(item.halfW, r) + slack;
    const hd = Math.max(item.halfD, r) + slack;
    if (Math.abs(x - item.x) <= hw && Math.abs(z - item.z) <= hd) return item.id;
  }
  return null;
}

export function FloorPlanView(context: EditorContext) {
  const { document, selection } = context;
  const show = document.show;
  const libraryVersion = useLibraryVersion();
  const settings = usePlanSettings();
  const units = useUnits();
  const measureMode = usePlanMeasure();
  const altHeld = useAltHeld();
  const measuring = measureMode || altHeld;
  const canvas = useRef<HTMLCanvasElement>(null);
  const holder = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState<Size | null>(null);
  const [view, setView] = useState<PlanView | null>(null);
  const [box, setBox] = useState<Box | null>(null);
  const [moved, setMoved] = useState<{ map: Map<string, [number, number]>; guides: PlanMark[] } | null>(null);
  const [turning, setTurning] = useState<{ id: string; turn: number } | null>(null);
  const [line, setLine] = useState<{ from: [number, number]; to: [number, number] } | null>(null);
  const press = useRef<Press | null>(null);
  const picking = usePlanPicking();
  const placing = context.placeAt !== null;

  const profileOf = useCallback((id: string) => fixtureLibrary.get(id), []);
  const scene = useMemo(() => planScene(show, profileOf, settings.hidden), [show, settings.hidden, libraryVersion, profileOf]);
  const drawn = useMemo(() => {
    if (!turning) return scene;
    const items = scene.items.map((item): SceneItem => {
      if (item.id !== turning.id) return item;
      const delta = turning.turn - item.turn;
      return item.kind === "fixture"
        ? { ...item, turn: turning.turn, plan: { ...item.plan, turn: turning.turn, aim: item.plan.aim + delta } }
        : { ...item, turn: turning.turn, plan: { ...item.plan, turn: turning.turn } };
    });
    return { ...scene, items };
  }, [scene, turning]);
  const selected = useMemo(() => new Set([selection.primary, ...selection.also].filter((id): id is string => !!id)), [selection]);
  const movable = useMemo(() => movableFootprints(selected, show.fixtures, show.objects ?? [], profileOf), [selected, show, profileOf]);
  // One movable item gets a turn handle.
  const turnable = movable.length === 1 ? (drawn.items.find((i) => i.id === movable[0].id) ?? null) : null;
  const handle = useMemo(() => (turnable && view && !placing && !picking ? turnHandle(turnable, view.zoom) : null), [turnable, view, placing, picking]);

  // Picking a target ends below two items to arrange, when placing starts and with the plan.
  useEffect(() => {
    if (picking && (movable.length < 2 || placing)) setPlanPicking(null);
  }, [picking, movable.length, placing]);
  useEffect(() => () => setPlanPicking(null), []);
  useEffect(() => {
    if (!picking) return;
    // Before the editor's own keys, so Escape ends the picking and nothing else.
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || isTextOrDialog(event.target)) return;
      event.preventDefault();
      event.stopPropagation();
      setPlanPicking(null);
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [picking]);

  // Distributes the items to arrange (less any left out) and ends the picking.
  const distribute = (target: DistributionTarget, leaveOut: string | null) => {
    const ids = movable.map((f) => f.id).filter((id) => id !== leaveOut);
    const places = distributeItems(distributionOrder(show, ids), target);
    if (places) document.commit((s) => applyArrangement(fixtureLibrary, s, places));
    setPlanPicking(null);
  };

  useLayoutEffect(() => {
    const el = holder.current;
    if (!el) return;
    const observer = new ResizeObserver(() => setSize({ width: el.clientWidth, height: el.clientHeight }));
    observer.observe(el);
    setSize({ width: el.clientWidth, height: el.clientHeight });
    return () => observer.disconnect();
  }, []);

  // Fit when the space changes (and once the canvas has a size).
  const key = spaceKey(show);
  const fitted = useRef<string | null>(null);
  const fit = useCallback(() => {
    if (!size || size.width === 0) return;
    const positions = (show.objects ?? []).map((o) => [o.position[0], o.position[2]] as [number, number]);
    setView(fitView(scene.room, positions, size));
  }, [size, show.objects, scene.room]);
  useEffect(() => {
    if (!size || size.width === 0 || fitted.current === key) return;
    fitted.current = key;
    fit();
  }, [key, size, fit]);

  const labels: ScreenLabel[] = useMemo(() => {
    if (!view || !size || settings.labels === "none") return [];
    const symbols = scene.items.flatMap((item) => {
      if (item.kind !== "fixture") return [];
      const [x, y] = toScreen(view, size, ...(moved?.map.get(item.id) ?? [item.x, item.z]));
      const lines = settings.labels === "both" ? [item.name, item.address] : [item.address];
      return [{ id: item.id, x, y, r: symbolRadius(item.plan, view.zoom), lines }];
    });
    return screenLabels(symbols, view.zoom, measureLabel);
  }, [scene, view, size, settings.labels, moved]);

  const marks = useMemo(() => {
    if (!measuring || !view) return [];
    const fmt = {
      length: (m: number) => formatLength(m, units),
      size: (w: number, d: number) => formatRoomSize([w, d], units),
      items: (n: number) => String(n),
      up: (h: string) => h,
      withChairs: (d: string) => d,
      high: (h: string) => h,
    };
    return planMeasureMarks(scene.room, scene.items, [...selected], view.zoom, fmt);
  }, [measuring, scene, selected, view, units]);

  useEffect(() => {
    const el = canvas.current;
    const ctx = el?.getContext("2d");
    if (!el || !ctx || !view || !size) return;
    const ratio = window.devicePixelRatio || 1;
    el.width = Math.round(size.width * ratio);
    el.height = Math.round(size.height * ratio);
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    const guides = line ? [{ ...line, label: "" }] : (moved?.guides ?? []);
    drawScreenPlan(ctx, { size, view, scene: drawn, selected, moved: moved?.map ?? new Map(), labels, box, guides, marks, handle: moved ? null : handle });
  }, [size, view, drawn, selected, moved, labels, box, marks, handle, line]);

  // The wheel needs a listener that may cancel the page's own scrolling.
  useEffect(() => {
    const el = canvas.current;
    if (!el) return;
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      setView((held) => {
        if (!held || !size) return held;
        const rect = el.getBoundingClientRect();
        if (event.ctrlKey || event.metaKey) {
          const [fx, fz] = toFloor(held, size, event.clientX - rect.left, event.clientY - rect.top);
          return zoomAbout(held, wheelZoomFactor(event.deltaY, event.deltaMode), fx, fz);
        }
        return { ...held, x: held.x + event.deltaX / held.zoom, z: held.z + event.deltaY / held.zoom };
      });
    };
    el.addEventListener("wheel", onWheel, { passive: false });
    return () => el.removeEventListener("wheel", onWheel);
  }, [size]);

  const zoomButton = (factor: number) => {
    if (!view) return;
    const chosen = scene.items.filter((i) => selected.has(i.id));
    const about = chosen.length ? chosen : scene.items.filter((i) => i.kind === "fixture");
    const [fx, fz] = about.length ? [about.reduce((s, i) => s + i.x, 0) / about.length, about.reduce((s, i) => s + i.z, 0) / about.length] : [view.x, view.z];
    setView(zoomAbout(view, factor, fx, fz));
  };

  const local = (event: ReactPointerEvent): [number, number] => {
    const rect = canvas.current!.getBoundingClientRect();
    return [event.clientX - rect.left, event.clientY - rect.top];
  };

  const onPointerDown = (event: ReactPointerEvent) => {
    if (!view || !size) return;
    const [x, y] = local(event);
    canvas.current?.setPointerCapture?.(event.pointerId);
    const modifier = event.shiftKey || event.ctrlKey || event.metaKey;
    const [hx, hy] = handle ? toScreen(view, size, ...handle) : [NaN, NaN];
    const onHandle = event.button === 0 && Math.hypot(hx - x, hy - y) <= 8;
    press.current = { x, y, button: event.button, modifier, hit: hitItem(scene.items, view, size, x, y), mode: onHandle ? "turn" : "pending", last: [x, y] };
  };

  const onPointerMove = (event: ReactPointerEvent) => {
    const p = press.current;
    if (!p || !view || !size) return;
    const [x, y] = local(event);
    if (p.mode === "pending") {
      if (Math.hypot(x - p.x, y - p.y) < DRAG_PX) return;
      if (p.button !== 0) p.mode = "pan";
      else if (picking === "line") p.mode = "line";
      else if (picking || placing) p.mode = "idle";
      else if (p.hit && !p.modifier && movable.some((f) => f.id === p.hit)) p.mode = "move";
      else p.mode = "box";
    }
    if (p.mode === "pan") {
      setView({ ...view, x: view.x - (x - p.last[0]) / view.zoom, z: view.z - (y - p.last[1]) / view.zoom });
    } else if (p.mode === "line") {
      setLine({ from: toFloor(view, size, p.x, p.y), to: toFloor(view, size, x, y) });
    } else if (p.mode === "box") {
      setBox({ x: Math.min(p.x, x), y: Math.min(p.y, y), w: Math.abs(x - p.x), h: Math.abs(y - p.y) });
    } else if (p.mode === "turn" && turnable) {
      const [wx, wz] = toFloor(view, size, x, y);
      setTurning({ id: turnable.id, turn: turnTowards(turnable, wx, wz, event.altKey) });
    } else if (p.mode === "move") {
      const leader = movable.find((f) => f.id === p.hit)!;
      const [sx, sy] = toScreen(view, size, leader.x, leader.z);
      const [wx, wz] = toFloor(view, size, sx + x - p.x, sy + y - p.y);
      const ids = new Set(movable.map((f) => f.id));
      const others = scene.items.filter((i) => !ids.has(i.id) && !selected.has(i.id));
      const drag = dragSelection(leader, movable, others, wx, wz, event.altKey);
      setMoved({ map: new Map(movable.map((f) => [f.id, [f.x + drag.dx, f.z + drag.dz]])), guides: drag.guides });
    }
    p.last = [x, y];
  };

  const onPointerUp = (event: ReactPointerEvent) => {
    const p = press.current;
    press.current = null;
    if (!p || !view || !size) return;
    if (p.mode === "line") {
      // The item the line was dragged from stays out of the line.
      if (line) distribute({ kind: "line", from: line.from, to: line.to }, p.hit);
      setLine(null);
      return;
    }
    if (p.mode === "pending" && p.button === 0 && (placing || picking)) {
      const [x, z] = toFloor(view, size, p.x, p.y);
      const slack = 4 / view.zoom;
      if (placing) {
        const under = objectUnder(scene.items, x, z, slack);
        context.placeAt?.(x, z, under?.id ?? null, under?.y ?? 0);
      } else if (picking === "object") {
        const id = aroundTarget(scene.items, x, z, slack);
        const object = id ? show.objects?.find((o) => o.id === id) : undefined;
        if (object) distribute({ kind: "object", object }, object.id);
      }
      return;
    }
    if (p.mode === "turn") {
      const item = scene.items.find((i) => i.id === turning?.id);
      if (item && turning) document.commit((s) => applyArrangement(fixtureLibrary, s, [[item.id, { x: item.x, z: item.z, turn: turning.turn }]]));
      setTurning(null);
    } else if (p.mode === "move" && moved) {
      const places = [...moved.map].map(([id, [x, z]]) => [id, { x, z }] as const);
      document.commit((s) => applyArrangement(fixtureLibrary, s, places));
      setMoved(null);
    } else if (p.mode === "box" && box) {
      const [x1, z1] = toFloor(view, size, box.x, box.y);
      const [x2, z2] = toFloor(view, size, box.x + box.w, box.y + box.h);
      const inside = itemsInside(scene.items, { minX: x1, maxX: x2, minZ: z1, maxZ: z2 });
      const held = p.modifier ? [selection.primary, ...selection.also].filter((id): id is string => !!id) : [];
      const ids = [...held, ...inside.filter((id) => !held.includes(id))];
      if (ids.length) context.selectRange?.(ids);
      else if (!p.modifier) context.select(null);
      setBox(null);
    } else if (p.mode === "pending") {
      if (p.button === 2) {
        if (p.hit) context.openContextMenu(p.hit);
      } else if (p.button === 0) {
        if (p.hit && (event.shiftKey || event.ctrlKey || event.metaKey)) context.toggleSelect(p.hit);
        else context.select(p.hit);
      }
    }
  };

  const roomSize = formatRoomSize([2 * scene.room.halfWidth, scene.room.frontZ - scene.room.backZ], units);
  return (
    <div className="floor-plan" ref={holder} aria-label={translate("Floor Plan")} role="region">
      <canvas
        ref={canvas}
        className="floor-plan-canvas"
        role="img"
        aria-label={translate("The floor plan: {0}", { 0: roomSize })}
        data-selected={selected.size}
        data-zoom={view ? view.zoom.toFixed(3) : undefined}
        data-x={view ? view.x.toFixed(4) : undefined}
        data-z={view ? view.z.toFixed(4) : undefined}
        data-labels={JSON.stringify(labels.map(({ id, x, y, w, h, lines }) => ({ id, x, y, w, h, lines })))}
        data-marks={JSON.stringify(marks.map((m) => m.label))}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerUp}
        onPointerCancel={() => ((press.current = null), setBox(null), setMoved(null), setTurning(null), setLine(null))}
        data-picking={picking ?? undefined}
        style={placing || picking ? { cursor: "crosshair" } : undefined}
        onContextMenu={(event) => event.preventDefault()}
      />
      {picking && (
        <div className="plan-pick-bar" role="status">
          <span>{picking === "line" ? translate("Drag a line where they go") : translate("Click an object")}</span>
          <button type="button" onClick={() => setPlanPicking(null)}>
            {translate("Cancel (Esc)")}
          </button>
        </div>
      )}
      <div className="floor-plan-zoom capsule" role="group" aria-label={translate("Zoom")}>
        <button type="button" aria-label={translate("Zoom in")} title={translate("Zoom in")} onClick={() => zoomButton(ZOOM_STEP)}>
          +
        </button>
        <button type="button" aria-label={translate("Zoom out")} title={translate("Zoom out")} onClick={() => zoomButton(1 / ZOOM_STEP)}>
          −
        </button>
        <button type="button" aria-label={translate("Fit")} title={translate("Show the whole space")} onClick={fit}>
          <Icon name="focus" />
        </button>
      </div>
    </div>
  );
}

function isTextOrDialog(target: EventTarget | null): boolean {
  const el = target instanceof Element ? target : null;
  return !!el && (!!el.closest("input, textarea, select, [contenteditable]:not([contenteditable=false])") || !!el.closest("[role=dialog]"));
}
