import { describe, expect, it } from "vitest";
import { screenshot } from "./support";
import { testPagesDir, useChromium } from "./support/useChromium";

// The icon set drawn in a page: line drawings in the text colour, hidden from assistive
// technology unless titled.
const chromium = useChromium(testPagesDir);

describe("icons", () => {
  it("draws all 54 icons and the seal", async () => {
    const page = await chromium.browser.newPage({ viewport: { width: 900, height: 640 } });
    await page.goto(chromium.server.url + "tests/browser/pages/icons.html");
    await page.waitForSelector(".icon-gallery");
    const icons = await page.$$eval(".icon-gallery svg.icon:not(.seal)", (svgs: SVGSVGElement[]) =>
      svgs.map((svg) => ({
        box: svg.getAttribute("viewBox"),
        stroke: getComputedStyle(svg).stroke,
        color: getComputedStyle(svg).color,
        fill: svg.getAttribute("fill"),
        width: svg.getAttribute("stroke-width"),
        hidden: svg.getAttribute("aria-hidden"),
        role: svg.getAttribute("role"),
        title: svg.querySelector("title")?.textContent ?? null,
        drawn: svg.getBBox().width + svg.getBBox().height > 4,
      })),
    );
    expect(icons).toHaveLength(55);
    for (const icon of icons.slice(0, 54)) {
      expect(icon).toMatchObject({ box: "0 0 24 24", fill: "none", width: "1.8", hidden: "true", role: null, drawn: true });
      expect(icon.stroke).toBe(icon.color);
    }
    expect(icons[54]).toMatchObject({ role: "img", hidden: null, title: "Problem" });
    const seal = await page.$eval(".icon-gallery svg.seal", (svg: SVGSVGElement) => ({ box: svg.getAttribute("viewBox"), drawn: svg.getBBox().width > 10 }));
    expect(seal).toEqual({ box: "0 0 16 16", drawn: true });
    await screenshot(page, "icons");
    await page.close();
  });
});
