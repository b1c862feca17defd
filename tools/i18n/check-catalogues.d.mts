export const defaultSourceDir: string;
export const defaultCatalogueDir: string;
export function findTexts(sourceDir?: string): Map<string, string>;
export function readCatalogues(catalogueDir?: string): Record<string, Record<string, unknown>>;
export function checkCatalogues(options?: { sourceDir?: string; catalogueDir?: string }): string[];
