// The settings page's root: the sections over the live status, sized to its content
// inside the shell.
import { useEffect, useRef, useState } from "react";
import { currentLanguage, translate, useLanguage } from "../../base/i18n";
import { bridge as pageBridge, type Bridge } from "../../base/bridge/bridge";
import { errorText } from "../../base/errorText";
import { listenWhileOpen } from "../../base/bridge/listening";
import type { StatusSnapshot } from "../../base/bridge/types";
import { useUiZoom } from "../../base/preferences/zoom";
import { builtLibraryCredits } from "./builtLibraries";
import type { LibraryCredit } from "./libraryCredits";
import { SettingsSections } from "./SettingsSections";
import { sizingPass } from "./sizingPass";
import { settingsShellWindow, type SettingsShellWindow } from "./windowShell";

export interface SettingsWindowProps {
  inShell: boolean;
  bridge?: Bridge;
  shellWindow?: SettingsShellWindow;
  credits?: readonly LibraryCredit[];
}

export function SettingsWindow({ inShell, bridge = pageBridge, shellWindow = settingsShellWindow, credits = builtLibraryCredits }: SettingsWindowProps) {
  const language = useLanguage();
  const zoom = useUiZoom();
  const [status, setStatus] = useState<StatusSnapshot | null>(null);
  const [updates, setUpdates] = useState({ enabled: false, answered: false });
  const [error, setError] = useState<string | null>(null);
  const content = useRef<HTMLDivElement>(null);

  useEffect(() => {
    let live = true;
    bridge.getStatus().then(
      (next) => live && setStatus(next),
      (failure: unknown) => live && setError(errorText(failure)),
    );
    bridge.updatesEnabled().then(
      (enabled) => live && setUpdates({ enabled: enabled === true, answered: true }),
      () => live && setUpdates({ enabled: false, answered: true }),
    );
    const stop = listenWhileOpen(bridge.onStatus, (next) => setStatus(next), (failure) => setError(errorText(failure)));
    return () => {
      live = false;
      stop();
    };
  }, [bridge]);

  useEffect(() => {
    const title = translate("Settings");
    document.title = title;
    if (inShell) shellWindow.setTitle(title).catch(() => {});
  }, [language, inShell, shellWindow]);

  const ready = (status !== null && updates.answered) || error !== null;
  useEffect(() => {
    if (!inShell || !ready || !content.current) return;
    const element = content.current;
    const pass = sizingPass(shellWindow, {
      contentHeight: () => element.getBoundingClientRect().height,
      viewportHeight: () => window.innerHeight,
      availableScreen: () => ({ width: window.screen.availWidth, height: window.screen.availHeight }),
      zoom: () => zoom,
    });
    void pass.request();
    const observer = new ResizeObserver(() => void pass.request());
    observer.observe(element);
    const onResize = () => void pass.request();
    window.addEventListener("resize", onResize);
    return () => {
      pass.stop();
      observer.disconnect();
      window.removeEventListener("resize", onResize);
    };
  }, [inShell, ready, zoom, shellWindow]);

  const swap = (call: () => Promise<StatusSnapshot>) =>
    call().then(
      (next) => {
        setStatus(next);
        setError(null);
      },
      (failure: unknown) => setError(errorText(failure)),
    );
  const fail = (failure: unknown) => setError(errorText(failure));
  const menuBarShown = status?.platform === "macos" || status?.platform === "windows";

  return (
    <main className="settings-window" aria-label={translate("Settings")}>
      <div className="settings-content" ref={content}>
        {status && (
          <SettingsSections
            analyticsConsent={status.analyticsConsent}
            onAnalyticsConsent={(consent) => void swap(() => bridge.setAnalyticsConsent(consent))}
            crashReportsConsent={status.crashReportsConsent}
            reportsEnabled={status.reportsEnabled}
            onCrashReportsConsent={(consent) => void swap(() => bridge.setCrashReportsConsent(consent))}
            appVersion={status.appVersion}
            onCheckUpdates={updates.enabled ? () => void bridge.editorCommand("app:check-updates").catch(fail) : undefined}
            onWhatsNew={() => void bridge.openWhatsNewPage(currentLanguage()).catch(fail)}
            menuBar={
              menuBarShown
                ? { platform: status.platform, keep: status.keepInMenuBar, onChange: (keep) => void swap(() => bridge.setKeepInMenuBar(keep)) }
                : null
            }
            credits={credits}
            onGdtfShareSite={() => void bridge.openGdtfShareSite().catch(() => {})}
          />
        )}
        {error && (
          <p className="settings-error" role="alert">
            {error}
          </p>
        )}
      </div>
    </main>
  );
}
