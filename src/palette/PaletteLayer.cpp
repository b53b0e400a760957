// Palette layer: colours, palette files, palette documents.
