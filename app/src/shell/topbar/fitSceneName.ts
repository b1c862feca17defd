// Fits the previewed scene's name into the room the top bar leaves: shown when at least
// four letters' worth (or the whole name) fits, else hidden. Repeated until it settles.
const MAX_PASSES = 3;
const MIN_EMS = 4;

const widthOf = (el: Element | null) => (el ? el.getBoundingClientRect().width : 0);
const px = (value: string) => Number.parseFloat(value) || 0;

function freeRoom(tools: HTMLElement): number {
  const style = getComputedStyle(tools);
  const visible = [...tools.children].filter((child) => (child as HTMLElement).offsetParent !== null || getComputedStyle(child).position === "fixed");
  const gap = px(style.columnGap || style.gap);
  const used = visible.reduce((sum, child) => sum + widthOf(child), 0) + gap * Math.max(0, visible.length - 1);
  return widthOf(tools) - px(style.paddingLeft) - px(style.paddingRight) - used;
}

function spareInShowButton(bar: HTMLElement): number {
  const button = bar.querySelector<HTMLElement>(".show-button");
  const name = button?.querySelector<HTMLElement>(".show-name");
  const block = button?.querySelector<HTMLElement>(".show-title");
  if (!button || !name || !block) return 0;
  if (name.scrollWidth > name.clientWidth) return -(name.scrollWidth - name.clientWidth) - 1;
  const style = getComputedStyle(button);
  return Math.max(0, widthOf(button) - px(style.paddingLeft) - px(style.paddingRight) - widthOf(block));
}

export function fitSceneName(bar: HTMLElement, tools: HTMLElement): void {
  const block = bar.querySelector<HTMLElement>(".conn-preview");
  const name = block?.querySelector<HTMLElement>(".scene-name");
  if (!block || !name) {
    delete bar.dataset.sceneName;
    bar.style.removeProperty("--scene-name-room");
    return;
  }
  for (let pass = 0; pass < MAX_PASSES; pass++) {
    const shown = bar.dataset.sceneName !== "hidden";
    const nameWidth = shown ? widthOf(name) : 0;
    const overhead = widthOf(block) - nameWidth;
    const room = Math.floor((shown ? widthOf(block) : 0) + freeRoom(tools) + spareInShowButton(bar) - overhead - 2);
    const needed = Math.min(name.scrollWidth, MIN_EMS * px(getComputedStyle(name).fontSize));
    const state = room >= needed ? "shown" : "hidden";
    const roomText = `${Math.max(0, room)}px`;
    if (bar.dataset.sceneName === state && bar.style.getPropertyValue("--scene-name-room") === roomText) return;
    bar.dataset.sceneName = state;
    bar.style.setProperty("--scene-name-room", roomText);
  }
}
