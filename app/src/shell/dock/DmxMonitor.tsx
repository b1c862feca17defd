// One universe's 512 channels, drawn live from the page's DMX store, with a tooltip naming
// the channel under the pointer.
import { useEffect, useRef, useState } from "react";
import { translate } from "../../base/i18n";
import { dmxStore as pageStore, type DmxStore } from "../../live/dmxStore";
import { channelAt, drawGrid, gridColours, gridGeometry } from "./dmxGrid";
import "./dock.css";

export interface DmxMonitorProps {
  portAddress: number | null;
  /** A 1-based, inclusive channel range to mark, with its label. */
  highlight?: { start: number; end: number; label: string } | null;
  names?: ReadonlyMap<number, string> | null;
  store?: DmxStore;
}

const TOOLTIP_REFRESH_MS = 50;
const TOOLTIP_WIDTH_PX = 150;
const TOOLTIP_OFFSET_PX = 14;

const scaleOf = (el: HTMLElement) => (el.clientWidth === 0 ? 1 : el.getBoundingClientRect().width / el.clientWidth);

export function DmxMonitor({ portAddress, highlight = null, names = null, store = pageStore }: DmxMonitorProps) {
  const gridRef = useRef<HTMLDivElement | null>(null);
  const canvasRef = useRef<HTMLCanvasElement | null>(null);
  const hoveredRef = useRef<number | null>(null);
  const [hover, setHover] = useState<{ channel: number; x: number; y: number } | null>(null);
  const props = useRef({ portAddress, highlight });
  props.current = { portAddress, highlight };

  // The drawing loop: redraws only when something it shows changed, or a flash still fades.
  useEffect(() => {
    const grid = gridRef.current;
    const canvas = canvasRef.current;
    const ctx = canvas?.getContext("2d");
    if (!grid || !canvas || !ctx) return;
    const colours = gridColours(document.documentElement);
    let last = { version: -1, width: -1, height: -1, ratio: -1, hovered: null as number | null, port: null as number | null, highlight: "" };
    let fading = false;
    let frame = requestAnimationFrame(function draw() {
      frame = requestAnimationFrame(draw);
      const width = grid.clientWidth;
      const height = grid.clientHeight;
      const ratio = (window.devicePixelRatio || 1) * scaleOf(grid);
      const { portAddress: port, highlight: mark } = props.current;
      const markKey = mark ? `${mark.start}-${mark.end}` : "";
      const hovered = hoveredRef.current;
      const sized = width !== last.width || height !== last.height || ratio !== last.ratio;
      const changed = sized || store.version !== last.version || hovered !== last.hovered || port !== last.port || markKey !== last.highlight;
      if (!changed && !fading) return;
      if (sized) {
        canvas.width = Math.round(width * ratio);
        canvas.height = Math.round(height * ratio);
        canvas.style.width = `${width}px`;
        canvas.style.height = `${height}px`;
      }
      ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
      ctx.clearRect(0, 0, width, height);
      const universe = port === null ? undefined : store.universes.get(port);
      fading = drawGrid(ctx, gridGeometry(width, height), colours, { universe, highlight: mark, hovered, now: performance.now() });
      last = { version: store.version, width, height, ratio, hovered, port, highlight: markKey };
    });
    return () => cancelAnimationFrame(frame);
  }, [store]);

  const onMove = (event: React.MouseEvent<HTMLDivElement>) => {
    const grid = gridRef.current;
    if (!grid) return;
    const rect = grid.getBoundingClientRect();
    const scale = scaleOf(grid);
    const x = (event.clientX - rect.left) / scale;
    const y = (event.clientY - rect.top) / scale;
    const channel = channelAt(gridGeometry(grid.clientWidth, grid.clientHeight), x, y);
    hoveredRef.current = channel;
    setHover(channel === null ? null : { channel, x, y });
  };
  const onLeave = () => {
    hoveredRef.current = null;
    setHover(null);
  };

  return (
    <div className="dmx-grid" ref={gridRef} onMouseMove={onMove} onMouseLeave={onLeave}>
      <canvas ref={canvasRef} aria-label={translate("DMX channel values")} />
      {hover && portAddress !== null && (
        <ChannelTooltip
          store={store}
          portAddress={portAddress}
          channel={hover.channel}
          name={names?.get(hover.channel)}
          left={Math.min(hover.x + TOOLTIP_OFFSET_PX, (gridRef.current?.clientWidth ?? 0) - TOOLTIP_WIDTH_PX)}
          top={hover.y + TOOLTIP_OFFSET_PX}
        />
      )}
    </div>
  );
}

function ChannelTooltip(props: { store: DmxStore; portAddress: number; channel: number; name?: string; left: number; top: number }) {
  const { store, portAddress, channel } = props;
  const read = () => store.universes.get(portAddress)?.data[channel - 1] ?? 0;
  const [value, setValue] = useState(read);
  useEffect(() => {
    setValue(read());
    const timer = setInterval(() => setValue(read()), TOOLTIP_REFRESH_MS);
    return () => clearInterval(timer);
  }, [store, portAddress, channel]);
  return (
    <div className="dmx-tooltip" role="tooltip" style={{ left: props.left, top: props.top }}>
      <span>
        {translate("Ch")} {channel}
      </span>
      {props.name && <span className="muted">{props.name}</span>}
      <span>
        {value} ({Math.round((value / 255) * 100)}%)
      </span>
    </div>
  );
}
