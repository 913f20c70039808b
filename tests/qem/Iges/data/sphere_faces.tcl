# Sphere of radius 1 at the origin written as trimmed surfaces (faces mode):
# one face bounded by its seam and poles.
pload MODELING DATAEXCHANGE
psphere s 1
param write.iges.brep.mode Faces
brepiges s sphere_faces.igs
exit
