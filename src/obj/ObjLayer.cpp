// OBJ layer: sequences of OBJs, animations and their files.
