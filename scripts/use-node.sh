# Sourced by the scripts that run node: the Node.js that scripts/deps.sh fetched, where the
# system's is too old, comes first on PATH.
if [ -x "${LUMVIK_NODE_DIR:-$PWD/.node}/bin/node" ]; then
  export PATH="${LUMVIK_NODE_DIR:-$PWD/.node}/bin:$PATH"
fi
