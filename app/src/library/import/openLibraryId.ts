// Ids of open-library fixtures: "ofl/<maker>/<model>" or "qlcplus/<maker>/<model>".

import { slug } from "./text";

export function openLibraryId(library: string, key: string): string {
  const cut = key.indexOf("/");
  const maker = slug(cut >= 0 ? key.slice(0, cut) : key);
  let model = slug(cut >= 0 ? key.slice(cut + 1).replaceAll("/", "-") : "");
  if (maker && model.startsWith(maker + "-") && model.length > maker.length + 1) model = model.slice(maker.length + 1);
  return `${library}/${maker}/${model}`;
}
