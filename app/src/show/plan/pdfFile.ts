// The plan's PDF file: a catalogue, the page tree, the two core fonts, the document's
// information and two objects per page (the page and its uncompressed contents), with a
// cross-reference table. The text is ASCII, so character offsets are byte offsets.
import { pdfNumber as n, pdfString } from "./pdfText";

export interface PdfPage {
  width: number;
  height: number;
  ops: readonly string[];
}

const two = (v: number) => String(v).padStart(2, "0");

/** "D:" and the UTC date and time, to the second. */
export function pdfDate(created: Date): string {
  const d = created;
  return `D:${d.getUTCFullYear()}${two(d.getUTCMonth() + 1)}${two(d.getUTCDate())}${two(d.getUTCHours())}${two(d.getUTCMinutes())}${two(d.getUTCSeconds())}Z`;
}

export function pdfFile(pages: readonly PdfPage[], title: string, created: Date): string {
  const kids = pages.map((_, i) => `${6 + 2 * i} 0 R`).join(" ");
  const bodies = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    `<< /Type /Pages /Kids [${kids}] /Count ${pages.length} >>`,
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
    `<< /Title ${pdfString(title)} /Producer (lumvik) /CreationDate (${pdfDate(created)}) >>`,
  ];
  pages.forEach((page, i) => {
    const contents = page.ops.join("\n");
    bodies.push(
      `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ${n(page.width)} ${n(page.height)}] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents ${7 + 2 * i} 0 R >>`,
      `<< /Length ${contents.length} >>\nstream\n${contents}\nendstream`,
    );
  });
  let out = "%PDF-1.4\n";
  const offsets: number[] = [];
  bodies.forEach((body, i) => {
    offsets.push(out.length);
    out += `${i + 1} 0 obj\n${body}\nendobj\n`;
  });
  const xref = out.length;
  out += `xref\n0 ${bodies.length + 1}\n0000000000 65535 f \n`;
  for (const offset of offsets) out += `${String(offset).padStart(10, "0")} 00000 n \n`;
  out += `trailer\n<< /Size ${bodies.length + 1} /Root 1 0 R /Info 5 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return out;
}
