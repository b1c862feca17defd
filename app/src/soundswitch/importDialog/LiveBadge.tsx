// The review's live-check badge: whether the DMX SoundSwitch sends lands on a fixture of the
// show or of the import. Watches the page's DMX while the review is open.
import { useEffect, useMemo, useState } from "react";
import { useLanguage } from "../../base/i18n";
import type { FixtureLibrary } from "../../library/library";
import type { DmxStore } from "../../live/dmxStore";
import type { ShowDocument } from "../../show/showDocument";
import type { ImportRow } from "../import/importRows";
import { LIVE_CHECK_INTERVAL_MS, LiveChannelObserver, liveCheck } from "../import/liveCheck";
import { liveBadgeText } from "./importTexts";

export interface LiveBadgeProps {
  rows: readonly ImportRow[];
  show: ShowDocument;
  library: FixtureLibrary;
  dmx: DmxStore;
}

// The marked channels as a key: the badge renders again only when a new channel carried DMX.
const markKey = (observer: LiveChannelObserver): string =>
  [...observer.marked].map(([port, flags]) => `${port}:${flags.reduce((n, f) => n + f, 0)}`).join(",");

export function LiveBadge({ rows, show, library, dmx }: LiveBadgeProps) {
  useLanguage();
  const observer = useMemo(() => new LiveChannelObserver(), []);
  const [marks, setMarks] = useState("");
  useEffect(() => {
    const stop = observer.watch(dmx);
    setMarks(markKey(observer));
    const timer = setInterval(() => setMarks(markKey(observer)), LIVE_CHECK_INTERVAL_MS);
    return () => {
      stop();
      clearInterval(timer);
    };
  }, [observer, dmx]);
  const check = useMemo(() => liveCheck(observer.marked, rows, library, show), [marks, rows, library, show, observer]);
  const text = liveBadgeText(check);
  return (
    <div className={`live-badge ${text.tone}`} title={text.tip} role="status">
      <span className="dot" aria-hidden="true" />
      <span>SoundSwitch</span>
      {text.warning && <span className="live-warning">{text.warning}</span>}
    </div>
  );
}
