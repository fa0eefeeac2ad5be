import { useId } from 'react';
import type { LabelSize } from '../model/labelTypes';
import { Button } from '../widgets/Button';
import { PageDialog } from '../widgets/PageDialog';
import { TextInput } from '../widgets/TextInput';
import { typedText } from '../widgets/useTypedField';
import { LABEL_CATEGORIES } from './saveLabel';
import { SelectField } from './SelectField';
import styles from './SaveLabelDialog.module.css';

export interface SaveLabelFields {
  name: string;
  category: string;
  description: string;
}

export interface SaveLabelDialogProps {
  open: boolean;
  onClose: () => void;
  fields: SaveLabelFields;
  onFieldsChange: (fields: SaveLabelFields) => void;
  /** called with the fields as they are; the caller trims and saves */
  onSave: () => void;
  size: LabelSize;
  elementCount: number;
}

/** "Save Label to Library": the fields live with the caller, so they outlast a closing. */
export function SaveLabelDialog({
  open,
  onClose,
  fields,
  onFieldsChange,
  onSave,
  size,
  elementCount,
}: SaveLabelDialogProps) {
  const descriptionId = useId();
  const change = (patch: Partial<SaveLabelFields>) => onFieldsChange({ ...fields, ...patch });
  return (
    <PageDialog
      open={open}
      onClose={onClose}
      title="Save Label to Library"
      description="Save your current layout and elements so you can reuse or reprint it anytime."
      maxWidth={460}
      footer={
        <div className={styles.footer}>
          <Button variant="secondary" onClick={onClose}>
            Cancel
          </Button>
          <Button disabled={fields.name.trim() === ''} onClick={onSave}>
            Save Label
          </Button>
        </div>
      }
    >
      <div className={styles.body}>
        <TextInput
          label="Label Name *"
          placeholder="e.g. Summer Sale Price Tag"
          value={fields.name}
          onText={(name) => change({ name })}
        />
        <SelectField
          label="Category"
          value={fields.category}
          options={LABEL_CATEGORIES}
          onChange={(category) => change({ category })}
        />
        <div className={styles.field}>
          <label className={styles.label} htmlFor={descriptionId}>
            Description (Optional)
          </label>
          <textarea
            id={descriptionId}
            className={styles.textarea}
            rows={2}
            placeholder="e.g. 58x40mm thermal sticker with barcode and SKU"
            value={fields.description}
            onChange={(event) => change({ description: typedText(event) })}
          />
        </div>
        <p className={styles.dimensions}>
          Dimensions: {size.width} × {size.height} mm • {elementCount} element(s)
        </p>
      </div>
    </PageDialog>
  );
}
