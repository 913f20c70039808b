# Hexagonal prism: the regular hexagon of circumradius 1 about the z axis
# extruded 1 along z; its two caps have six sides; B-rep mode.
pload MODELING DATAEXCHANGE
polyline h 1 0 0 0.5 0.8660254037844386 0 -0.5 0.8660254037844386 0 -1 0 0 -0.5 -0.8660254037844386 0 0.5 -0.8660254037844386 0 1 0 0
mkplane f h
prism p f 0 0 1
param write.iges.brep.mode BRep
brepiges p hexagonal_prism.igs
exit
